#pragma once
// The sort keys of the items one sort/filter run keeps, packed so that ordering many of them walks a few
// arrays side by side: each item carries the first sixteen bytes of its text (or its number or date) in two
// words that decide most comparisons alone, and the texts lie in one shared buffer, so a key costs no
// allocation of its own. The arrays are kept from one run to the next, so that a run does not touch fresh
// memory for them (on a large list the first touch of each page costs as much as building the keys).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataengine/SortCriteria.h"

namespace dataengine {

class Entity;

class SortKeyList {
public:
    // Empties the list for a run of up to `count` items by these criteria.
    void start(const SortCriteria& criteria, size_t count);
    // Adds the item with the key the criteria make of it (none when the list is unsorted). The rank is the
    // item's place in the order the items are given in; items may be added in any order of their ranks.
    void add(const Entity& item, int rank);
    size_t size() const { return m_Ids.size(); }

    // The ids in the order that inserting the items one by one, by rising rank, at their lower bound would
    // give: equal keys end up in reverse order when ascending and in the given order when not.
    std::vector<int> order();
    // Whether the ids are those of the last order, row by row.
    bool lists(const std::vector<int>& ids) const;
    // Keeps the items and their keys for another order in the given direction, each item ranked by its row
    // in the last order: as if they were added again in the rows of that order.
    void restart(int ascending);

private:
    struct Packed {
        std::uint64_t high = 0; // the rank: first eight bytes of a text, or the number or date in order
        std::uint64_t low = 0;  // the next eight bytes of a text
        std::uint32_t textBegin = 0;
        std::uint32_t textLength = 0;
        int position = 0; // where the item's id and value lie
        int rank = 0;
    };
    // What a number or date key holds besides its rank, so the full key can be made again.
    struct Value {
        enum Kind { NONE, NUMBER, TICKS };
        int type = 0;
        Kind kind = NONE;
        std::uint64_t bits = 0; // the number's bits, or the ticks
    };

    std::string_view textOf(const Packed& entry) const;
    // The text past the bytes its two words hold.
    std::string_view restOf(const Packed& entry) const;
    // Three-way comparison of two keys of one type in ascending order, whatever the direction.
    int compare(const Packed& a, const Packed& b) const;
    // The same past the first sixteen bytes of two texts, kept out of the sort's inner loop.
    int compareRest(const Packed& a, const Packed& b) const;
    SortCriteria::Key keyAt(size_t position) const;
    std::vector<int> positionsMixed() const;
    // The positions of the items by rising rank.
    std::vector<int> positionsByRank() const;

    SortCriteria m_Criteria;
    std::vector<int> m_Ids;
    std::vector<int> m_Ranks;
    bool m_bRanksRise = true;
    std::vector<Packed> m_Keys;
    // The positions of the items in the last order.
    std::vector<int> m_Order;
    std::vector<Value> m_Values;
    std::string m_Texts;
    bool m_bOneType = true;
    bool m_bReversedText = false;
    SortCriteria::Key m_Scratch;
};

} // namespace dataengine
