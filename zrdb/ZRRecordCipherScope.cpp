/*
 * A thread-local pointer names the innermost scope's cipher. Each scope saves the previous pointer
 * and puts it back, so scopes must end in reverse order.
 */
#include "zrdb/ZRRecordCipherScope.h"

namespace zrdb {

namespace {
thread_local const ZRRecordCipher* t_pCurrent = nullptr;
}

ZRRecordCipherScope::ZRRecordCipherScope(std::shared_ptr<const ZRRecordCipher> cipher)
    : m_pCipher(std::move(cipher)), m_pPrevious(t_pCurrent)
{
    t_pCurrent = m_pCipher.get();
}

ZRRecordCipherScope::~ZRRecordCipherScope()
{
    t_pCurrent = m_pPrevious;
}

const ZRRecordCipher* ZRRecordCipherScope::current()
{
    return t_pCurrent;
}

} // namespace zrdb
