#include "dataengine/SortFilterRun.h"

#include "dataengine/FieldTypes.h"
#include "dataengine/UserEntity.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace dataengine {

namespace {

// Items looked at per turn under the mutex: short enough that the user-interface thread hardly waits.
constexpr int kItemsPerTurn = 256;

// The items of a turn lie scattered over the heap. Asking for each one's memory a few items ahead, in the order
// the filter and the key read it (the item, then its category mask and fields, then the sorted column's
// text), hides most of the wait for it. Only what the run reads is asked for: an item's fields fill dozens of
// lines, and asking for lines no one reads takes the memory's time from those that are.
void prefetchAhead(const std::vector<const Entity*>& turn, size_t current, const SortFilterRequest& request)
{
    const SortCriteria& criteria = request.sortCriteria;
    const auto ahead = [&](size_t distance) {
        return current + distance < turn.size() ? turn[current + distance] : nullptr;
    };
    if (const Entity* far = ahead(8)) {
        // The whole item: the filter and the key read members all over it.
        const char* object = reinterpret_cast<const char*>(far);
        for (size_t offset = 0; offset < sizeof(UserEntity); offset += 64)
            __builtin_prefetch(object + offset);
    }
    if (const Entity* near = ahead(4)) {
        __builtin_prefetch(near->cats_mask.getMask().data());
        if (!near->fields.empty()) {
            // The filter stops at the first field unless it looks for a value; a field column and a
            // description not made ahead look at every field's definition.
            const bool everyField = criteria.sortsByField()
                || (criteria.sortsByDescription() && !near->getFoldedDescription())
                || !request.searchData.value.empty();
            const auto first = reinterpret_cast<std::uintptr_t>(&*near->fields.begin());
            const std::uintptr_t end = first + (everyField ? near->fields.size() : 1) * sizeof(*near->fields.begin());
            for (std::uintptr_t line = first & ~std::uintptr_t{63}; line < end; line += 64)
                __builtin_prefetch(reinterpret_cast<const void*>(line));
        }
    }
    const Entity* next = ahead(2);
    if (!next)
        return;
    if (criteria.sortsByField()) {
        __builtin_prefetch(next->getFieldByTabOrder(criteria.fieldKey)->value.data());
    } else if (criteria.sortsByDescription()) {
        if (const std::string* folded = next->getFoldedDescription()) {
            __builtin_prefetch(folded->data());
            return;
        }
        // The description: the values of the item's description fields.
        for (const auto& [orderId, field] : next->fields)
            if (field.style() & STYLE_DESCRIPTION)
                __builtin_prefetch(field.value.data());
    } else if (criteria.sortsByType()) {
        __builtin_prefetch(next->name.data());
    }
}

// Adds the item to the list, with its rank among the items looked at, when it passes the filter.
void keepMatching(const SortFilterRequest& request, const Entity* object, int rank, Field::EntryMatches& entries,
                  SortKeyList& into)
{
    if (!object)
        return;
    // An item whose form is missing has no form to show it with: it stays in the file, out of every list.
    const auto& item = static_cast<const UserEntity&>(*object);
    if (!item.isOrphaned() && item.matches(request.searchData, request.includeUncategorised, &entries))
        into.add(item, rank);
}

// Tests the items of a turn and adds those that pass, the i-th ranked rankOf(i).
template <class RankOf>
void keepEach(const SortFilterRequest& request, const std::vector<const Entity*>& turn, RankOf rankOf,
              SortKeyList& into)
{
    // Kept for one turn only: between turns the lock is released, and an entry may change or go.
    Field::EntryMatches entries;
    for (size_t i = 0; i < turn.size(); ++i) {
        prefetchAhead(turn, i, request);
        keepMatching(request, turn[i], rankOf(i), entries, into);
    }
}

// Whether the two requests ask for the same items with the same keys, in whichever direction.
bool asksSameKeys(const SortFilterRequest& a, const SortFilterRequest& b)
{
    SortCriteria turned = a.sortCriteria;
    turned.ascending = b.sortCriteria.ascending;
    return turned == b.sortCriteria && a.searchData == b.searchData
        && a.includeUncategorised == b.includeUncategorised;
}

} // namespace

// Counts the items looked at; posts each multiple of 5 % the first time it is reached.
class SortFilterRun::Progress {
public:
    Progress(const PostProgress& post, int total) : m_Post(post), m_nTotal(static_cast<unsigned>(total)) {}

    void itemDone()
    {
        m_nDone += 100;
        // Items stored while the run goes on may push the count past the total.
        const unsigned percent = std::min(m_nDone / std::max(m_nTotal, 1u), 100u);
        if (percent > m_nLast) {
            m_nLast = percent;
            if (percent % 5 == 0)
                m_Post(static_cast<int>(percent), 0);
        }
    }
    int last() const { return static_cast<int>(m_nLast); }

private:
    const PostProgress& m_Post;
    unsigned m_nTotal;
    unsigned m_nDone = 0;
    unsigned m_nLast = 0;
};

SortFilterRun::SortFilterRun(ZRMutex& mutex, const zrdb::ZRSQLObjectDataSet& items, SortedItemList& result,
                             zrcommon::ZRStopWatch& stopWatch, PostProgress postProgress)
    : m_Mutex(mutex), m_Items(items), m_Result(result), m_StopWatch(stopWatch),
      m_PostProgress(std::move(postProgress))
{
}

bool SortFilterRun::run(SortFilterRequest request, zrcommon::ZRThread& thread)
{
    ZRMutexLocker locker(m_Mutex);
    if (thread.resetKilledFlag())
        request.flags |= SortFilterRequest::SCAN_ALL;
    if (thread.isTerminating())
        return false;
    m_PostProgress(0, 0);

    int last = 0;
    bool completed;
    if (request.flags & SortFilterRequest::SCAN_ALL) {
        locker.lock();
        m_Result.clear(false);
        m_Result.begin(request.sortCriteria);
        m_StopWatch.start();
        m_nKeptChanges = m_Items.getChangeCount();
        Progress progress(m_PostProgress, m_Items.size());
        m_Matching.start(request.sortCriteria, static_cast<size_t>(m_Items.size()));
        locker.unlock();
        completed = scan(request, thread, locker, progress);
        last = progress.last();
    } else {
        locker.lock();
        const std::vector<int> previous = m_Result.getIndex();
        const bool keysStand = keysStandFor(request, previous);
        m_Result.clear(true);
        m_Result.begin(request.sortCriteria);
        m_StopWatch.start();
        m_nKeptChanges = m_Items.getChangeCount();
        locker.unlock();
        Progress progress(m_PostProgress, static_cast<int>(previous.size()));
        if (keysStand) {
            // Every previous row passes again: the same test of the same items let it in.
            m_Matching.restart(request.sortCriteria.ascending);
            completed = passAgain(previous.size(), thread, progress);
        } else {
            m_Matching.start(request.sortCriteria, previous.size());
            completed = recheck(request, previous, thread, locker, progress);
        }
        last = progress.last();
    }
    m_bKeysKept = completed;
    m_KeptRequest = request;

    std::vector<int> ordered;
    if (completed)
        ordered = m_Matching.order();
    locker.lock();
    if (completed) {
        m_Result.assign(std::move(ordered));
        m_Result.rebuildIndex();
    }
    m_StopWatch.stop();
    locker.unlock();
    if (completed)
        m_PostProgress(last, 1);
    return completed;
}

bool SortFilterRun::scan(const SortFilterRequest& request, zrcommon::ZRThread& thread, ZRMutexLocker& locker,
                         Progress& progress)
{
    int after = 0;
    int rank = 0;
    std::vector<const Entity*> turn;
    turn.reserve(kItemsPerTurn);
    for (;;) {
        if (thread.isTerminating())
            return false;
        locker.lock();
        turn.clear();
        const int looked = m_Items.visitAfter(after, kItemsPerTurn, [&](const zrdb::ZRSQLObject& object) {
            after = object.getSQLID();
            turn.push_back(static_cast<const Entity*>(&object));
        });
        keepEach(request, turn, [rank](size_t i) { return rank + static_cast<int>(i); }, m_Matching);
        rank += static_cast<int>(turn.size());
        locker.unlock();
        for (int i = 0; i < looked; ++i)
            progress.itemDone();
        if (looked < kItemsPerTurn)
            return true;
    }
}

bool SortFilterRun::recheck(const SortFilterRequest& request, const std::vector<int>& previous,
                            zrcommon::ZRThread& thread, ZRMutexLocker& locker,
                            Progress& progress)
{
    // The items are looked up by rising id, the order they are stored in, each keeping its row as its rank:
    // looked up in the rows' order, each search would wander over the whole collection.
    std::vector<std::pair<int, int>> byId(previous.size());
    for (size_t row = 0; row < previous.size(); ++row)
        byId[row] = {previous[row], static_cast<int>(row)};
    std::sort(byId.begin(), byId.end());
    std::vector<const Entity*> turn;
    turn.reserve(kItemsPerTurn);
    size_t next = 0;
    while (next < byId.size()) {
        if (thread.isTerminating())
            return false;
        const size_t end = std::min(byId.size(), next + kItemsPerTurn);
        locker.lock();
        // Four walks, over each quarter of the turn, side by side: each step of a walk waits for memory, and the
        // processor waits for all of them at once.
        const zrdb::ZRSQLObjectDataSet::RisingLookup fromFirst(m_Items);
        std::array walks{fromFirst, fromFirst, fromFirst, fromFirst};
        turn.resize(end - next);
        const size_t part = (turn.size() + walks.size() - 1) / walks.size();
        for (size_t i = 0; i < part; ++i)
            for (size_t walk = 0; walk < walks.size(); ++walk)
                if (const size_t at = walk * part + i; at < turn.size())
                    turn[at] = static_cast<const Entity*>(walks[walk].get(byId[next + at].first));
        keepEach(request, turn, [&byId, next](size_t i) { return byId[next + i].second; }, m_Matching);
        locker.unlock();
        for (; next < end; ++next)
            progress.itemDone();
    }
    return true;
}

bool SortFilterRun::passAgain(size_t count, zrcommon::ZRThread& thread, Progress& progress)
{
    for (size_t next = 0; next < count; ++next) {
        if (next % kItemsPerTurn == 0 && thread.isTerminating())
            return false;
        progress.itemDone();
    }
    return true;
}

bool SortFilterRun::keysStandFor(const SortFilterRequest& request, const std::vector<int>& previous) const
{
    return m_bKeysKept && asksSameKeys(request, m_KeptRequest) && m_Items.getChangeCount() == m_nKeptChanges
        && m_Matching.lists(previous);
}

} // namespace dataengine
