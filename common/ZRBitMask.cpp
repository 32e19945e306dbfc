#include "common/ZRBitMask.h"

#include "common/ZRException.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace zrcommon {

// Counted by hand, not by std::shared_ptr: whether a mask is the text's only owner must be read with acquire
// order, so that the last reads of an owner that let go happen before this one writes.
struct ZRBitMask::SharedText {
    explicit SharedText(std::wstring value) : text(std::move(value)) {}
    std::atomic<long> owners{1};
    std::wstring text;
};

ZRBitMask::ZRBitMask(const std::wstring& text)
{
    setMask(text);
}

ZRBitMask::ZRBitMask(int n)
{
    if (n > 0)
        m_pText = new SharedText(std::wstring(static_cast<size_t>(n), L'0'));
}

ZRBitMask::ZRBitMask(const ZRBitMask& other) noexcept : m_pText(other.m_pText)
{
    if (m_pText)
        m_pText->owners.fetch_add(1, std::memory_order_relaxed);
}

ZRBitMask::ZRBitMask(ZRBitMask&& other) noexcept : m_pText(std::exchange(other.m_pText, nullptr)) {}

ZRBitMask& ZRBitMask::operator=(ZRBitMask other) noexcept
{
    std::swap(m_pText, other.m_pText);
    return *this;
}

ZRBitMask::~ZRBitMask()
{
    release(m_pText);
}

void ZRBitMask::release(SharedText* text) noexcept
{
    if (text && text->owners.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete text;
}

const std::wstring& ZRBitMask::getMask() const
{
    static const std::wstring empty;
    return m_pText ? m_pText->text : empty;
}

std::wstring& ZRBitMask::editableMask()
{
    if (!m_pText) {
        m_pText = new SharedText(std::wstring());
    } else if (m_pText->owners.load(std::memory_order_acquire) != 1) {
        SharedText* own = new SharedText(m_pText->text);
        release(std::exchange(m_pText, own));
    }
    return m_pText->text;
}

void ZRBitMask::setMask(const std::wstring& text)
{
    if (text.find_first_not_of(L"01") != std::wstring::npos)
        throw ZRException(L"Trying to construct bitmask from invalid string.");
    release(std::exchange(m_pText, new SharedText(text)));
    normalize();
}

void ZRBitMask::normalize()
{
    const size_t firstOne = getMask().find(L'1');
    if (firstOne == std::wstring::npos)
        release(std::exchange(m_pText, nullptr));
    else if (firstOne > 0)
        editableMask().erase(0, firstOne);
}

bool ZRBitMask::any() const
{
    return getMask().find(L'1') != std::wstring::npos;
}

bool ZRBitMask::none() const
{
    return !any();
}

bool ZRBitMask::contains(int k) const
{
    const std::wstring& mask = getMask();
    const auto bit = static_cast<size_t>(k);
    return k >= 0 && bit < mask.size() && mask[mask.size() - 1 - bit] == L'1';
}

std::vector<int> ZRBitMask::members() const
{
    // The text's ones from the front are the highest bits first.
    const std::wstring& mask = getMask();
    std::vector<int> found;
    for (size_t one = mask.find(L'1'); one != std::wstring::npos; one = mask.find(L'1', one + 1))
        found.push_back(static_cast<int>(mask.size() - 1 - one));
    std::reverse(found.begin(), found.end());
    return found;
}

void ZRBitMask::setLength(int n)
{
    const size_t wanted = static_cast<size_t>(std::max(n, 0));
    const size_t length = getMask().size();
    if (length < wanted)
        editableMask().insert(0, wanted - length, L'0');
    else if (length > wanted)
        editableMask().erase(0, length - wanted);
}

void ZRBitMask::shiftLeft(int n)
{
    if (!getMask().empty() && n > 0)
        editableMask().append(static_cast<size_t>(n), L'0');
}

ZRBitMask ZRBitMask::operator&(const ZRBitMask& other) const
{
    // Bits beyond the shorter text are not in both: only its set bits are looked up.
    const bool mineShorter = getMask().size() <= other.getMask().size();
    ZRBitMask result(mineShorter ? *this : other);
    const std::wstring& longer = mineShorter ? other.getMask() : getMask();
    const std::wstring& common = result.getMask();
    const size_t offset = longer.size() - common.size();
    std::wstring* cleared = nullptr;
    for (size_t one = common.find(L'1'); one != std::wstring::npos; one = common.find(L'1', one + 1)) {
        if (longer[offset + one] != L'1') {
            if (!cleared)
                cleared = &result.editableMask();
            (*cleared)[one] = L'0';
        }
    }
    result.normalize();
    return result;
}

bool ZRBitMask::intersects(const ZRBitMask& other) const
{
    // Only the shorter text's set bits are looked up in the longer one: a category's mask is one bit at the head
    // of a text as long as its number, so a walk of every position cost as much as the text for each category.
    const bool mineShorter = getMask().size() <= other.getMask().size();
    const std::wstring& shorter = mineShorter ? getMask() : other.getMask();
    const std::wstring& longer = mineShorter ? other.getMask() : getMask();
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
    const ZRBitMask added(other); // stays as it is while this one changes, even when it is this one
    const std::wstring& bits = added.getMask();
    if (getMask().size() < bits.size())
        setLength(static_cast<int>(bits.size()));
    const size_t offset = getMask().size() - bits.size();
    std::wstring* set = nullptr;
    for (size_t one = bits.find(L'1'); one != std::wstring::npos; one = bits.find(L'1', one + 1)) {
        if (getMask()[offset + one] != L'1') {
            if (!set)
                set = &editableMask();
            (*set)[offset + one] = L'1';
        }
    }
    normalize();
    return *this;
}

ZRBitMask ZRBitMask::difference(const ZRBitMask& other, bool added) const
{
    // One copy, of the mask whose bits are kept, and only its set bits looked up in the other: taking a subtree of
    // 10,000 categories out of every item padded and copied both masks for each item.
    ZRBitMask result(added ? other : *this);
    const std::wstring& taken = added ? getMask() : other.getMask();
    const std::wstring& kept = result.getMask();
    std::wstring* cleared = nullptr;
    for (size_t one = kept.find(L'1'); one != std::wstring::npos; one = kept.find(L'1', one + 1)) {
        const size_t fromRight = kept.size() - one;
        if (fromRight <= taken.size() && taken[taken.size() - fromRight] == L'1') {
            if (!cleared)
                cleared = &result.editableMask();
            (*cleared)[one] = L'0';
        }
    }
    result.normalize();
    return result;
}

ZRBitMask ZRBitMask::inverted(int n) const
{
    ZRBitMask result(*this);
    if (static_cast<int>(result.getMask().size()) < n)
        result.setLength(n);
    if (!result.m_pText)
        return result;
    for (wchar_t& c : result.editableMask()) {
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
