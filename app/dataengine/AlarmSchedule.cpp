/*
 * Keeps each due time in two containers that must change together: a set ordered by time, walked
 * from the front to find what is due, and a map that recalls an item's time so that its set entry
 * can be erased. set removes the old entry first, so an item is held at most once.
 */
#include "dataengine/AlarmSchedule.h"

#include <algorithm>

namespace dataengine {

void AlarmSchedule::set(int sqlId, std::optional<std::uint64_t> dueTicks)
{
    remove(sqlId);
    if (!dueTicks)
        return;
    m_ByDue.emplace(*dueTicks, sqlId);
    m_DueOf.emplace(sqlId, *dueTicks);
}

void AlarmSchedule::remove(int sqlId)
{
    const auto entry = m_DueOf.find(sqlId);
    if (entry == m_DueOf.end())
        return;
    m_ByDue.erase({entry->second, sqlId});
    m_DueOf.erase(entry);
}

void AlarmSchedule::clear()
{
    m_ByDue.clear();
    m_DueOf.clear();
}

std::vector<int> AlarmSchedule::dueAt(std::uint64_t nowTicks) const
{
    std::vector<int> due;
    for (auto entry = m_ByDue.begin(); entry != m_ByDue.end() && entry->first <= nowTicks; ++entry)
        due.push_back(entry->second);
    // The walk yields items by due time, so they are sorted again by id.
    std::sort(due.begin(), due.end());
    return due;
}

} // namespace dataengine
