/*
 * Chains a thread's scopes through a thread-local pointer to the innermost one, which each scope
 * saves and later restores. Lookups read that scope's own context, whose shared pointers keep the
 * cipher and part alive while it lasts.
 */
#include "zrdb/ZRRecordContextScope.h"

namespace zrdb {

namespace {
thread_local const ZRRecordContextScope* t_pInnermost = nullptr;
}

ZRRecordContextScope::ZRRecordContextScope(ZRRecordContext context)
    : m_Context(std::move(context)), m_pPrevious(t_pInnermost)
{
    t_pInnermost = this;
}

// current() runs before this scope becomes the innermost, so the part comes from the enclosing
// one.
ZRRecordContextScope::ZRRecordContextScope(std::shared_ptr<const ZRRecordCipher> cipher)
    : ZRRecordContextScope(ZRRecordContext{std::move(cipher), current().part})
{
}

ZRRecordContextScope::~ZRRecordContextScope()
{
    t_pInnermost = m_pPrevious;
}

ZRRecordContext ZRRecordContextScope::current()
{
    return t_pInnermost ? t_pInnermost->m_Context : ZRRecordContext{};
}

const ZRRecordCipher* ZRRecordContextScope::currentCipher()
{
    return t_pInnermost ? t_pInnermost->m_Context.cipher.get() : nullptr;
}

ZRRecordContextPart* ZRRecordContextScope::currentPart()
{
    return t_pInnermost ? t_pInnermost->m_Context.part.get() : nullptr;
}

} // namespace zrdb
