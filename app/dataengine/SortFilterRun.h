#pragma once
// One run of the item list's sort and filter: tests every item (or every item of the current result)
// against the search criteria and leaves the matching ones, in the order of the sort criteria, in the
// search result. It runs on a worker thread beside the user-interface thread, which keeps storing items:
// the collection is read in short turns under the owner's mutex, the order is computed outside it, and the
// result is installed under it at the end. It only posts, so it never waits for the user-interface thread.
// One object serves run after run, one at a time, and keeps its working memory between them. It also keeps
// the keys of the last completed run: a re-check that asks the same of the same unchanged items (a second
// click on a column header turns the order round) orders those keys again instead of making them anew.
#include <functional>

#include "common/ZRMutex.h"
#include "common/ZRStopWatch.h"
#include "common/ZRThread.h"
#include "dataengine/SearchData.h"
#include "dataengine/SortCriteria.h"
#include "dataengine/SortKeyList.h"
#include "dataengine/SortedItemList.h"

namespace zrdb {
class ZRSQLObjectDataSet;
}

namespace dataengine {

struct SortFilterRequest {
    static constexpr int SCAN_ALL = 2; // else only the items of the current result are tested again

    SortCriteria sortCriteria;
    SearchData searchData;
    int flags = 0;
    bool includeUncategorised = false;
    int hint = 0; // the starter's; the run does not use it
};

class SortFilterRun {
public:
    // Posts WM_APP_FILTER_PROGRESS with the percentage and 1 on the last message, else 0.
    using PostProgress = std::function<void(int percent, int done)>;

    SortFilterRun(ZRMutex& mutex, const zrdb::ZRSQLObjectDataSet& items, SortedItemList& result,
                  zrcommon::ZRStopWatch& stopWatch, PostProgress postProgress);

    // True when the run completed; false when the thread was asked to stop (no end message then; a stopped
    // run makes the next one scan all items).
    bool run(SortFilterRequest request, zrcommon::ZRThread& thread);

private:
    class Progress;

    bool scan(const SortFilterRequest& request, zrcommon::ZRThread& thread, ZRMutexLocker& locker,
              Progress& progress);
    // Tests the items of the previous result, taken when the run began: the index may change meanwhile.
    bool recheck(const SortFilterRequest& request, const std::vector<int>& previous, zrcommon::ZRThread& thread,
                 ZRMutexLocker& locker, Progress& progress);
    // Counts the previous rows through in the turns of a re-check, stopping where it would stop.
    bool passAgain(size_t count, zrcommon::ZRThread& thread, Progress& progress);
    // Under the mutex: whether the last run's keys give this re-check's result, the previous rows being its.
    bool keysStandFor(const SortFilterRequest& request, const std::vector<int>& previous) const;

    ZRMutex& m_Mutex;
    const zrdb::ZRSQLObjectDataSet& m_Items;
    SortedItemList& m_Result;
    zrcommon::ZRStopWatch& m_StopWatch;
    PostProgress m_PostProgress;
    // The matching items of the run going on, with their keys; after a completed run, those of its result.
    SortKeyList m_Matching;
    bool m_bKeysKept = false;
    SortFilterRequest m_KeptRequest;
    // The collection's change count when the kept keys' run began.
    uint64_t m_nKeptChanges = 0;
};

} // namespace dataengine
