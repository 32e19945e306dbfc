#pragma once
#include <string>
#include <vector>

namespace zrcommon {

// A set of small non-negative integers held as a text of '0' and '1' characters, so that it is stored in
// XML as it stands and grows without limit. Bit k is the character at position length - 1 - k.
// Masks built from other masks or from a text come out without leading zeros; the empty text is the
// empty set. Equality is equality of the texts. Copies share the text until one of them changes.
class ZRBitMask {
public:
    ZRBitMask() = default;
    explicit ZRBitMask(const std::wstring& text);
    // n '0' characters, kept until the next normalising operation.
    explicit ZRBitMask(int n);
    ZRBitMask(const ZRBitMask& other) noexcept;
    ZRBitMask(ZRBitMask&& other) noexcept;
    ZRBitMask& operator=(ZRBitMask other) noexcept;
    ~ZRBitMask();

    // Throws ZRException when the text holds anything but '0' and '1'; the mask is then unchanged.
    void setMask(const std::wstring& text);
    const std::wstring& getMask() const;

    void normalize();
    bool any() const;
    bool none() const;
    // Pads with leading zeros up to n characters, or keeps only the last n characters.
    void setLength(int n);
    // Moves every bit n places up; the empty mask stays empty.
    void shiftLeft(int n);

    bool operator==(const ZRBitMask& other) const { return getMask() == other.getMask(); }
    bool operator!=(const ZRBitMask& other) const { return getMask() != other.getMask(); }
    // Text order, not numeric order.
    bool operator<(const ZRBitMask& other) const { return getMask() < other.getMask(); }

    // Whether the set holds k.
    bool contains(int k) const;
    // The set's members, ascending.
    std::vector<int> members() const;

    ZRBitMask operator&(const ZRBitMask& other) const;
    // (*this & other).any(), without building the mask.
    bool intersects(const ZRBitMask& other) const;
    ZRBitMask operator|(const ZRBitMask& other) const;
    ZRBitMask& operator|=(const ZRBitMask& other);
    // The complement over at least n characters.
    ZRBitMask inverted(int n) const;
    // The bits this mask has and the other lacks (removed), or the other has and this lacks (added).
    ZRBitMask difference(const ZRBitMask& other, bool added) const;

private:
    struct SharedText;
    static void release(SharedText* text) noexcept;
    // The text, for this mask alone to change.
    std::wstring& editableMask();

    // Shared: a category's mask is as long as its number, and the tree and the statistics copy categories by the
    // thousand, 200 MB of copied text for 10,000 categories side by side. Null for the empty text.
    SharedText* m_pText = nullptr;
};

} // namespace zrcommon
