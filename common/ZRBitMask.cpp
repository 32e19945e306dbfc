#include "common/ZRBitMask.h"

#include "common/ZRException.h"

#include <algorithm>

namespace zrcommon {

ZRBitMask::ZRBitMask(const std::wstring& text)
{
    setMask(text);
}

ZRBitMask::ZRBitMask(int n)
{
    if (n > 0)
        m_sMask.assign(static_cast<size_t>(n), L'0');
}

void ZRBitMask::setMask(const std::wstring& text)
{
    if (text.find_first_not_of(L"01") != std::wstring::npos)
        throw ZRException(L"Trying to construct bitmask from invalid string.");
    m_sMask = text;
    normalize();
}

void ZRBitMask::normalize()
{
    const size_t firstOne = m_sMask.find(L'1');
    if (firstOne == std::wstring::npos)
        m_sMask.clear();
    else
        m_sMask.erase(0, firstOne);
}

bool ZRBitMask::any() const
{
    return m_sMask.find(L'1') != std::wstring::npos;
}

bool ZRBitMask::none() const
{
    return !any();
}

bool ZRBitMask::contains(int k) const
{
    const auto bit = static_cast<size_t>(k);
    return k >= 0 && bit < m_sMask.size() && m_sMask[m_sMask.size() - 1 - bit] == L'1';
}

std::vector<int> ZRBitMask::members() const
{
    // The text's ones from the front are the highest bits first.
    std::vector<int> found;
    for (size_t one = m_sMask.find(L'1'); one != std::wstring::npos; one = m_sMask.find(L'1', one + 1))
        found.push_back(static_cast<int>(m_sMask.size() - 1 - one));
    std::reverse(found.begin(), found.end());
    return found;
}

void ZRBitMask::setLength(int n)
{
    const size_t wanted = static_cast<size_t>(std::max(n, 0));
    if (m_sMask.size() < wanted)
        m_sMask.insert(0, wanted - m_sMask.size(), L'0');
    else
        m_sMask.erase(0, m_sMask.size() - wanted);
}

void ZRBitMask::shiftLeft(int n)
{
    if (!m_sMask.empty() && n > 0)
        m_sMask.append(static_cast<size_t>(n), L'0');
}

ZRBitMask ZRBitMask::operator&(const ZRBitMask& other) const
{
    // Bits beyond the shorter text are not in both: only its set bits are looked up.
    const bool mineShorter = m_sMask.size() <= other.m_sMask.size();
    ZRBitMask result(mineShorter ? *this : other);
    const std::wstring& longer = mineShorter ? other.m_sMask : m_sMask;
    std::wstring& common = result.m_sMask;
    const size_t offset = longer.size() - common.size();
    for (size_t one = common.find(L'1'); one != std::wstring::npos; one = common.find(L'1', one + 1))
        if (longer[offset + one] != L'1')
            common[one] = L'0';
    result.normalize();
    return result;
}

bool ZRBitMask::intersects(const ZRBitMask& other) const
{
    // Only the shorter text's set bits are looked up in the longer one: a category's mask is one bit at the head
    // of a text as long as its number, so a walk of every position cost as much as the text for each category.
    const bool mineShorter = m_sMask.size() <= other.m_sMask.size();
    const std::wstring& shorter = mineShorter ? m_sMask : other.m_sMask;
    const std::wstring& longer = mineShorter ? other.m_sMask : m_sMask;
    const size_t offset = longer.size() - shorter.size();
    for (size_t one = shorter.find(L'1'); one != std::wstring::npos; one = shorter.find(L'1', one + 1))
        if (longer[offset + one] == L'1')
            return true;
    return false;
}

ZRBitMask ZRBitMask::operator|(const ZRBitMask& other) const
{
    ZRBitMask result(*this);
    result |= other;
    return result;
}

ZRBitMask& ZRBitMask::operator|=(const ZRBitMask& other)
{
    // In place, visiting only the other's set bits: ORing many categories' masks into one copied and padded both
    // texts every time, 0.7 s for 10,000 categories side by side.
    if (m_sMask.size() < other.m_sMask.size())
        setLength(static_cast<int>(other.m_sMask.size()));
    const size_t offset = m_sMask.size() - other.m_sMask.size();
    for (size_t one = other.m_sMask.find(L'1'); one != std::wstring::npos; one = other.m_sMask.find(L'1', one + 1))
        m_sMask[offset + one] = L'1';
    normalize();
    return *this;
}

ZRBitMask ZRBitMask::difference(const ZRBitMask& other, bool added) const
{
    // One copy, of the mask whose bits are kept, and only its set bits looked up in the other: taking a subtree of
    // 10,000 categories out of every item padded and copied both masks for each item.
    ZRBitMask result(added ? other : *this);
    const std::wstring& taken = added ? m_sMask : other.m_sMask;
    std::wstring& kept = result.m_sMask;
    for (size_t one = kept.find(L'1'); one != std::wstring::npos; one = kept.find(L'1', one + 1)) {
        const size_t fromRight = kept.size() - one;
        if (fromRight <= taken.size() && taken[taken.size() - fromRight] == L'1')
            kept[one] = L'0';
    }
    result.normalize();
    return result;
}

ZRBitMask ZRBitMask::inverted(int n) const
{
    ZRBitMask result(*this);
    if (static_cast<int>(result.m_sMask.size()) < n)
        result.setLength(n);
    for (wchar_t& c : result.m_sMask) {
        if (c == L'0')
            c = L'1';
        else if (c == L'1')
            c = L'0';
        else
            throw ZRException(L"Invalid character in the mask.");
    }
    result.normalize();
    return result;
}

} // namespace zrcommon
