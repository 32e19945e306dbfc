// The sort/filter worker of the item list.
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"

#include "dataengine/SortFilterRun.h"
#include "platform/WindowMessages.h"

namespace dataengine {

unsigned sortFilterThreadProc(void* data)
{
    Data& owner = *static_cast<Data*>(data);
    Data::SortFilterThread& thread = owner.getSortFilterThread();
    if (owner.sortFilter(thread.request))
        thread.threadDone();
    else
        thread.threadKilled();
    thread.unlock();
    return 0;
}

bool Data::sortFilter(const SortFilterRequest& request)
{
    // Records read and written here belong to this database.
    const DatabaseScope scope(m_Connection);
    return m_SortFilterRun.run(request, m_SortFilterThread);
}

void Data::postFilterProgress(int percent, int done)
{
    notify(DATA_EVENT_ITEMS, zrplatform::WM_APP_FILTER_PROGRESS, static_cast<WPARAM>(percent), done, true);
}

} // namespace dataengine
