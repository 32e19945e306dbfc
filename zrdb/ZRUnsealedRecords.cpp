/*
 * Parks record texts while a write is taken, handing the object a one-byte placeholder whose
 * address is the key to its text. Scopes nest through a thread-local pointer, so they must end in
 * reverse order on the thread that opened them. Texts never taken are wiped when their scope ends.
 */
#include "zrdb/ZRUnsealedRecords.h"

#include "common/UTF8Conversion.h"

#include <algorithm>

namespace zrdb {

namespace {
thread_local ZRUnsealedRecords* t_pInnermost = nullptr;
}

ZRUnsealedRecords::ZRUnsealedRecords() : m_pPrevious(t_pInnermost)
{
    t_pInnermost = this;
}

ZRUnsealedRecords::~ZRUnsealedRecords()
{
    t_pInnermost = m_pPrevious;
    for (auto& [placeholder, text] : m_Texts)
        zrcommon::secureZero(text.data(), text.size());
}

ZRUnsealedRecords* ZRUnsealedRecords::current()
{
    return t_pInnermost;
}

zrcommon::ZRByteBuffer ZRUnsealedRecords::keep(const std::wstring& text)
{
    // One byte, so that the placeholder has an address of its own for as long as the object holds it.
    zrcommon::ZRByteBuffer placeholder(1);
    m_Texts.emplace_back(placeholder.data, zrcommon::toUTF8(text));
    return placeholder;
}

std::optional<std::string> ZRUnsealedRecords::take(const zrcommon::ZRByteBuffer& buffer)
{
    const auto found = std::find_if(m_Texts.begin(), m_Texts.end(),
                                    [&buffer](const auto& entry) { return buffer.length == 1 && entry.first == buffer.data; });
    if (found == m_Texts.end())
        return std::nullopt;
    std::string text = std::move(found->second);
    // With two texts kept and one taken, holdsAny stays true and takeWrite throws.
    m_Texts.erase(found);
    return text;
}

} // namespace zrdb
