#pragma once
// The items whose alarms can fall due, ordered by when the first of them does, so that asking which items
// are due now looks at the due ones only, however many items the database holds.
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dataengine {

class AlarmSchedule {
public:
    // An item's due time (getSystemTimeTicks) replaces the one it had; none takes it off the schedule.
    void set(int sqlId, std::optional<std::uint64_t> dueTicks);
    void remove(int sqlId);
    void clear();
    // The items due at `nowTicks`, by sql_id ascending.
    std::vector<int> dueAt(std::uint64_t nowTicks) const;

private:
    std::set<std::pair<std::uint64_t, int>> m_ByDue;
    std::unordered_map<int, std::uint64_t> m_DueOf;
};

} // namespace dataengine
