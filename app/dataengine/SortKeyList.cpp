#include "dataengine/SortKeyList.h"

#include "dataengine/Entity.h"
#include "dataengine/FieldTypes.h"
#include "platform/MappedPages.h"

#include <algorithm>
#include <cstring>

namespace dataengine {

namespace {

// Eight bytes of the text from `offset`, the first in the highest place; bytes past its end count as zero.
std::uint64_t wordAt(std::string_view text, size_t offset)
{
    std::uint64_t word = 0;
    for (size_t i = offset; i < offset + 8; ++i)
        word = word << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return word;
}

constexpr size_t kTextBytesPerItem = 64;
// The bytes at the start of a text that its two words hold.
constexpr std::uint32_t kPackedTextBytes = 16;

// Pictures and files compare their texts the other way round (see Field::SortKey::lessThan).
bool comparesTextDescending(int type)
{
    return type == TYPE_IMAGE || type == TYPE_FILE;
}

} // namespace

void SortKeyList::start(const SortCriteria& criteria, size_t count)
{
    m_Criteria = criteria;
    m_Ids.clear();
    m_Ranks.clear();
    m_bRanksRise = true;
    m_Keys.clear();
    m_Values.clear();
    m_Texts.clear();
    m_bOneType = true;
    m_bReversedText = false;
    m_Order.clear();
    m_Ids.reserve(count);
    m_Ranks.reserve(count);
    m_Order.reserve(count);
    zrplatform::mapCapacityForWriting(m_Ids);
    zrplatform::mapCapacityForWriting(m_Ranks);
    zrplatform::mapCapacityForWriting(m_Order);
    if (!m_Criteria.isSorted())
        return;
    m_Keys.reserve(count);
    m_Values.reserve(count);
    // Room for a short text per item, so that a text column seldom moves the buffer while it fills.
    m_Texts.reserve(count * kTextBytesPerItem);
    zrplatform::mapCapacityForWriting(m_Keys);
    zrplatform::mapCapacityForWriting(m_Values);
    zrplatform::mapCapacityForWriting(m_Texts);
}

void SortKeyList::add(const Entity& item, int rank)
{
    const int position = static_cast<int>(m_Ids.size());
    if (!m_Ranks.empty() && rank < m_Ranks.back())
        m_bRanksRise = false;
    m_Ids.push_back(item.getSQLID());
    m_Ranks.push_back(rank);
    if (!m_Criteria.isSorted())
        return;
    m_Criteria.keyOf(item, m_Scratch);
    if (m_Keys.empty())
        m_bReversedText = comparesTextDescending(m_Scratch.type);
    else if (m_Scratch.type != m_Values.front().type)
        m_bOneType = false;

    const std::string_view text = m_Scratch.foldedText;
    Packed packed;
    packed.high = m_Scratch.rank();
    packed.low = comparesTextDescending(m_Scratch.type) ? ~wordAt(text, 8) : wordAt(text, 8);
    packed.textBegin = static_cast<std::uint32_t>(m_Texts.size());
    packed.textLength = static_cast<std::uint32_t>(text.size());
    packed.position = position;
    packed.rank = rank;
    m_Texts += text;
    m_Keys.push_back(packed);

    Value value;
    value.type = m_Scratch.type;
    if (m_Scratch.number) {
        value.kind = Value::NUMBER;
        std::memcpy(&value.bits, &*m_Scratch.number, sizeof value.bits);
    } else if (m_Scratch.ticks) {
        value.kind = Value::TICKS;
        value.bits = *m_Scratch.ticks;
    }
    m_Values.push_back(value);
}

std::string_view SortKeyList::textOf(const Packed& entry) const
{
    return std::string_view(m_Texts.data() + entry.textBegin, entry.textLength);
}

std::string_view SortKeyList::restOf(const Packed& entry) const
{
    if (entry.textLength <= kPackedTextBytes)
        return {};
    return std::string_view(m_Texts.data() + entry.textBegin + kPackedTextBytes, entry.textLength - kPackedTextBytes);
}

int SortKeyList::compare(const Packed& a, const Packed& b) const
{
    // The two words as one number, in one comparison: a sort makes millions, and most end here.
    const auto words = [](const Packed& entry) { return static_cast<unsigned __int128>(entry.high) << 64 | entry.low; };
    const unsigned __int128 wordsOfA = words(a);
    const unsigned __int128 wordsOfB = words(b);
    if (wordsOfA != wordsOfB)
        return wordsOfA < wordsOfB ? -1 : 1;
    // Two texts that short are equal now, as most names of one kind are.
    if (a.textLength <= kPackedTextBytes && b.textLength <= kPackedTextBytes)
        return 0;
    return compareRest(a, b);
}

int SortKeyList::compareRest(const Packed& a, const Packed& b) const
{
    // Only texts get here: their first sixteen bytes are equal, and a text has no NUL, so the rest decides.
    const std::string_view restOfA = restOf(a);
    const std::string_view restOfB = restOf(b);
    return m_bReversedText ? restOfB.compare(restOfA) : restOfA.compare(restOfB);
}

SortCriteria::Key SortKeyList::keyAt(size_t position) const
{
    SortCriteria::Key key;
    const Value& value = m_Values[position];
    key.type = value.type;
    key.foldedText = textOf(m_Keys[position]);
    if (value.kind == Value::NUMBER) {
        double number = 0.0;
        std::memcpy(&number, &value.bits, sizeof number);
        key.number = number;
    } else if (value.kind == Value::TICKS) {
        key.ticks = value.bits;
    }
    return key;
}

std::vector<int> SortKeyList::positionsByRank() const
{
    std::vector<int> positions(m_Ids.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int>(i);
    if (!m_bRanksRise)
        std::sort(positions.begin(), positions.end(), [&](int a, int b) {
            return m_Ranks[static_cast<size_t>(a)] < m_Ranks[static_cast<size_t>(b)];
        });
    return positions;
}

std::vector<int> SortKeyList::order()
{
    if (!m_Criteria.isSorted()) {
        m_Order = positionsByRank();
    } else if (!m_bOneType) {
        m_Order = positionsMixed();
    } else {
        // Equal keys keep the order that inserting one by one gives: by falling rank ascending, by rising rank
        // descending. With the rank the order is total, so an unstable sort gives that order.
        if (m_Criteria.ascending)
            std::sort(m_Keys.begin(), m_Keys.end(), [&](const Packed& a, const Packed& b) {
                const int c = compare(a, b);
                return c < 0 || (c == 0 && a.rank > b.rank);
            });
        else
            std::sort(m_Keys.begin(), m_Keys.end(), [&](const Packed& a, const Packed& b) {
                const int c = compare(a, b);
                return c > 0 || (c == 0 && a.rank < b.rank);
            });
        m_Order.clear();
        for (const Packed& entry : m_Keys)
            m_Order.push_back(entry.position);
    }
    std::vector<int> ids;
    ids.reserve(m_Order.size());
    for (int position : m_Order)
        ids.push_back(m_Ids[static_cast<size_t>(position)]);
    return ids;
}

bool SortKeyList::lists(const std::vector<int>& ids) const
{
    if (ids.size() != m_Order.size())
        return false;
    for (size_t row = 0; row < ids.size(); ++row)
        if (m_Ids[static_cast<size_t>(m_Order[row])] != ids[row])
            return false;
    return true;
}

void SortKeyList::restart(int ascending)
{
    for (size_t row = 0; row < m_Order.size(); ++row)
        m_Ranks[static_cast<size_t>(m_Order[row])] = static_cast<int>(row);
    for (Packed& entry : m_Keys)
        entry.rank = m_Ranks[static_cast<size_t>(entry.position)];
    m_bRanksRise = std::is_sorted(m_Ranks.begin(), m_Ranks.end());
    m_Criteria.ascending = ascending;
}

// Keys of different types have no common rank: the column compares the full keys alone, as each key's own
// type says (a form's field may hold another kind of value in another form).
std::vector<int> SortKeyList::positionsMixed() const
{
    std::vector<SortCriteria::Key> keys;
    keys.reserve(m_Keys.size());
    for (size_t i = 0; i < m_Keys.size(); ++i)
        keys.push_back(keyAt(i));
    std::vector<int> positions = positionsByRank();
    const auto less = [&](int a, int b) {
        return keys[static_cast<size_t>(a)].lessThan(keys[static_cast<size_t>(b)]);
    };
    if (m_Criteria.ascending) {
        std::reverse(positions.begin(), positions.end());
        std::stable_sort(positions.begin(), positions.end(), less);
    } else {
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) { return less(b, a); });
    }
    return positions;
}

} // namespace dataengine
