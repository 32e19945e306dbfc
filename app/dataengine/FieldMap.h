#pragma once
// The fields of a form or item by order id, with the part of std::map's interface the engine uses, held in
// one sorted array: a loaded database holds many items of many fields, and each item's fields are then one
// heap block without tree links instead of a node per field.
// Unlike std::map, an insertion or erase moves the entries after it: references and iterators into the
// map do not survive either.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dataengine/Field.h"

namespace dataengine {

class FieldMap {
public:
    using value_type = std::pair<int, Field>;
    using Entries = std::vector<value_type>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;
    using reverse_iterator = Entries::reverse_iterator;
    using const_reverse_iterator = Entries::const_reverse_iterator;
    using size_type = Entries::size_type;

private:
    // Shared by the const and the mutable lookups (Held: Entries or const Entries).
    template <typename Held>
    static auto lowerBound(Held& entries, int key)
    {
        return std::lower_bound(entries.begin(), entries.end(), key,
                                [](const value_type& entry, int wanted) { return entry.first < wanted; });
    }
    template <typename Held>
    static auto findIn(Held& entries, int key)
    {
        const auto found = lowerBound(entries, key);
        return found != entries.end() && found->first == key ? found : entries.end();
    }
    template <typename Held>
    static auto& atIn(Held& entries, int key)
    {
        const auto found = findIn(entries, key);
        if (found == entries.end())
            throw std::out_of_range("FieldMap::at: no field with that order id");
        return found->second;
    }

public:
    FieldMap() = default;
    // As std::map: of entries with the same key, the first is kept.
    FieldMap(std::initializer_list<value_type> entries)
    {
        m_Entries.reserve(entries.size());
        for (const value_type& entry : entries)
            emplace(entry.first, entry.second);
    }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    reverse_iterator rbegin() { return m_Entries.rbegin(); }
    reverse_iterator rend() { return m_Entries.rend(); }
    const_reverse_iterator rbegin() const { return m_Entries.rbegin(); }
    const_reverse_iterator rend() const { return m_Entries.rend(); }

    size_type size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    void clear() { m_Entries.clear(); }
    // For a reader that knows how many fields follow: the block is then allocated once, at its size.
    void reserve(size_type count) { m_Entries.reserve(count); }

    iterator find(int key) { return findIn(m_Entries, key); }
    const_iterator find(int key) const { return findIn(m_Entries, key); }
    size_type count(int key) const { return find(key) != end() ? 1 : 0; }

    // std::out_of_range when no field has the key.
    Field& at(int key) { return atIn(m_Entries, key); }
    const Field& at(int key) const { return atIn(m_Entries, key); }

    // A default field is inserted in its place when the key is absent.
    Field& operator[](int key)
    {
        const iterator position = placeOf(key);
        if (position != end() && position->first == key)
            return position->second;
        return m_Entries.emplace(position, key, Field())->second;
    }

    // An existing key keeps its field; the bool tells whether the field was inserted.
    std::pair<iterator, bool> emplace(int key, Field field)
    {
        const iterator position = placeOf(key);
        if (position != end() && position->first == key)
            return {position, false};
        return {m_Entries.emplace(position, key, std::move(field)), true};
    }

    // As emplace of each entry in turn (a key already here, or met before in the entries, keeps its field),
    // with one sort: a reader's fields in any order cost no more than in ascending order.
    void insert(Entries entries)
    {
        m_Entries.reserve(m_Entries.size() + entries.size());
        std::move(entries.begin(), entries.end(), std::back_inserter(m_Entries));
        std::stable_sort(m_Entries.begin(), m_Entries.end(),
                         [](const value_type& a, const value_type& b) { return a.first < b.first; });
        m_Entries.erase(std::unique(m_Entries.begin(), m_Entries.end(),
                                    [](const value_type& a, const value_type& b) { return a.first == b.first; }),
                        m_Entries.end());
    }

    size_type erase(int key)
    {
        const iterator found = find(key);
        if (found == end())
            return 0;
        m_Entries.erase(found);
        return 1;
    }
    iterator erase(const_iterator position) { return m_Entries.erase(position); }

    bool operator==(const FieldMap& other) const { return m_Entries == other.m_Entries; }

private:
    // Where the key is or would go. Readers add fields in ascending order: those go to the end unsearched.
    iterator placeOf(int key)
    {
        return m_Entries.empty() || m_Entries.back().first < key ? end() : lowerBound(m_Entries, key);
    }

    Entries m_Entries;
};

} // namespace dataengine
