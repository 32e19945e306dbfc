/*
 * Joins the serializer, the connection and the listening windows of one open database. Requests go
 * down to the serializer, while its change and progress calls come back through the listener
 * methods here and leave as window messages from notify. The flag word, the pause count and the
 * listener list are touched under the serializer's mutex, which notify lets go of before it
 * delivers a message. A paused autosave turns change notices into a single mark, which the end of
 * the outermost pause turns back into one message.
 */
#include "dataengine/Data.h"

#include <algorithm>
#include <utility>

#include "common/ZRMutex.h"
#include "dataengine/AppServices.h"
#include "dataengine/Category.h"
#include "dataengine/DefaultForms.h"
#include "dataengine/File2.h"
#include "dataengine/Image.h"
#include "dataengine/UserEntity.h"
#include "platform/CFile.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"

namespace dataengine {

// The sort/filter run is built from the serializer's mutex and user data set, the sorted list and
// the stop watch, so those members have to stay declared before it in the class.
Data::Data(bool noDefaults)
    : m_Serializator(noDefaults),
      m_SortFilterRun(getMutex(), m_Serializator.getUserDataSet(), m_SortedItems, m_SortStopWatch,
                      [this](int percent, int done) { postFilterProgress(percent, done); })
{
    // The records of this database read its own header, properties and keys, whatever else is open.
    m_Serializator.setListener(this);
    // The saved search criteria cover every category; storing them files the properties of the new database.
    SearchData criteria = getSearchData();
    // The criteria are a copy, so the wider mask counts only once it is handed back to the
    // serializer.
    criteria.addCategories(m_Serializator.getCategories().getAllCategoriesMask());
    m_Serializator.setSearchData(criteria);
    if (noDefaults)
        return;
    for (Entity& form : DefaultForms::build(m_Serializator.getCategories()))
        saveEntityDef(form);
}

Data::~Data()
{
    // The workers end before the database closes, because a run still going would use the
    // connection and the sets.
    m_ExportThread.terminate(true, false);
    m_SortFilterThread.terminate(true, false);
    m_UpdateThread.terminate(true, false);
    closeDatabase();
}

std::shared_ptr<const Properties> Data::getProperties()
{
    return m_Serializator.getProperties();
}

SearchData Data::getSearchData()
{
    return getProperties()->search_data;
}

bool Data::isModified()
{
    return m_Serializator.countItemsToSave() > 0;
}

void Data::setPassword(const std::wstring& password)
{
    {
        ZRMutexLocker lock(getMutex());
        lock.lock();
        m_sPassword = password;
    }
    m_Serializator.setPassword(password);
}

std::wstring Data::getPassword()
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    return m_sPassword;
}

// Two pauses followed by one resume leave the count at 1 and the flag set; the second resume
// brings it to 0 and clears the flag. A resume without a pause changes nothing, so the count stays
// at 0 or above.
void Data::setAutosavePaused(bool paused)
{
    bool modifiedWhilePaused = false;
    {
        ZRMutexLocker lock(getMutex());
        lock.lock();
        if (paused)
            ++m_nAutosavePauses;
        else if (m_nAutosavePauses > 0)
            --m_nAutosavePauses;
        if (m_nAutosavePauses > 0)
            m_nFlags |= DATA_FLAG_AUTOSAVE_PAUSED;
        else {
            m_nFlags &= ~DATA_FLAG_AUTOSAVE_PAUSED;
            // Read and cleared in one step under the mutex, so the held-back notice goes out once;
            // the sending waits until the mutex is free.
            modifiedWhilePaused = std::exchange(m_bModifiedWhilePaused, false);
        }
    }
    // What changed during the pause is told once, when it ends.
    if (modifiedWhilePaused)
        notify(DATA_EVENT_STORAGE, zrplatform::WM_APP_DATA_MODIFIED, 0, 0, false);
}

int Data::getFlags()
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    return m_nFlags;
}

void Data::executeQuery(const std::wstring& sql)
{
    // Waits for whoever is using the connection. The lock is recursive, so a thread that already
    // holds it may run a query too.
    const std::lock_guard connection(m_ConnectionLock);
    m_Serializator.executeQuery(sql);
}

bool Data::isOpen()
{
    ZRMutexLocker lock(getMutex());
    if (!lock.lock())
        return false;
    // A held-open file of the older format counts as open even though the connection has no
    // database.
    return m_pArchiveFile ? true : m_Connection.isOpen();
}

void Data::clearSearchResult()
{
    ZRMutexLocker lock(getMutex());
    if (lock.lock())
        m_SortedItems.clear(false);
}

void Data::initializeEncryption()
{
    if (!isOpen())
        return;
    // setPassword has to come first: the connection is keyed with the password stored at this
    // moment.
    m_Connection.initializeArchive(getPassword());
    m_Serializator.initializeAttachments();
}

int Data::storeImage(Image& image)
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    return m_Serializator.getImages().set(&image);
}

int Data::storeFile(File2& file)
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    return m_Serializator.getFiles().set(&file);
}

int Data::countItemsWithEmptyField(int formId, int orderId)
{
    ZRMutexLocker lock(getMutex());
    lock.lock();
    int count = 0;
    UserDataSet& items = m_Serializator.getUserDataSet();
    // The set carries its own iterator, so the mutex is held for the whole walk. The first object
    // that is null or no UserEntity ends the count.
    if (items.initIterator())
        while (const auto* item = dynamic_cast<const UserEntity*>(items.getNextObject()))
            if (item->defid == formId && item->fieldIsEmpty(orderId))
                ++count;
    return count;
}

int Data::verifyCategoryStatistics(std::list<Category>& categories, std::wstring* report, bool fix)
{
    return m_Serializator.getCategories().verifyStatistics(categories, report, fix);
}

zrdb::ZR_SQLT3_Connection* Data::getConnection()
{
    return &m_Connection;
}

// ---- Listeners and change events ----

void Data::addListener(HWND window, int eventMask)
{
    ZRMutexLocker lock(getMutex());
    if (!lock.lock())
        return;
    // A window has one entry: adding it with mask 1 and later with mask 8 leaves it with 9.
    // removeListener drops the entry with its whole mask.
    const auto entry = std::find_if(m_Listeners.begin(), m_Listeners.end(),
                                    [window](const Listener& listener) { return listener.window == window; });
    if (entry != m_Listeners.end())
        entry->eventMask |= eventMask;
    else
        m_Listeners.push_back(Listener{eventMask, window});
}

void Data::removeListener(HWND window)
{
    ZRMutexLocker lock(getMutex());
    if (!lock.lock())
        return;
    m_Listeners.remove_if([window](const Listener& listener) { return listener.window == window; });
}

void Data::notify(int eventMask, UINT message, WPARAM wParam, LPARAM lParam, bool post)
{
    // Sending works on a copy, so a handler may add or remove listeners without disturbing the
    // loop.
    std::list<Listener> listeners;
    {
        // A batch keeps the mutex while it is quiet: a message from another thread waits for its end.
        ZRMutexLocker lock(getMutex());
        // With the notify bit off the message is dropped, not kept for later.
        if (!lock.lock() || !(m_nFlags & DATA_FLAG_NOTIFY))
            return;
        listeners = m_Listeners;
    }
    for (const Listener& listener : listeners) {
        if (!(listener.eventMask & eventMask) || !zrplatform::isWindow(listener.window))
            continue;
        if (post)
            zrplatform::postMessage(listener.window, message, wParam, lParam);
        else
            zrplatform::sendMessage(listener.window, message, wParam, lParam);
    }
}

void Data::notifyProgress(unsigned done, unsigned total, int& lastPercentage, bool save)
{
    // Nothing to do is all done; a count past the total never reads as more than 100 %.
    const unsigned long long percent = total == 0 ? 100ULL : 100ULL * done / total;
    // Computed in 64 bits, so 100 * done cannot overflow: 30 of 200 gives 15. Reports go out only
    // when the percentage rises, which spares the windows a message per item.
    const int percentage = static_cast<int>(std::min<unsigned long long>(percent, 100ULL));
    if (lastPercentage >= percentage)
        return;
    // The low word tells the phase: 1 for a first report at 0 %, 0 at 100 %, 0xFFFF in between. A
    // pass whose first report is already above 0 % sends no 1.
    unsigned state = 0xFFFF;
    if (lastPercentage < 0 && percentage == 0)
        state = 1;
    else if (percentage == 100)
        state = 0;
    lastPercentage = percentage;
    const WPARAM wParam = (static_cast<WPARAM>(save ? 1 : 0) << 16) | LOAD_SAVE_PROGRESS_REPORT;
    // The percentage sits in the high word and the state in the low one: 15 % under way gives
    // 0x000FFFFF.
    const LPARAM lParam = static_cast<LPARAM>((static_cast<unsigned>(percentage) & 0xFFFF) << 16 | state);
    notify(DATA_EVENT_STORAGE, zrplatform::WM_APP_LOAD_SAVE_PROGRESS, wParam, lParam, false);
}

void Data::onProgress(int done, bool store)
{
    // Negative counts become 0 before the cast, as -1 would turn into a huge unsigned number.
    notifyProgress(static_cast<unsigned>(std::max(done, 0)), static_cast<unsigned>(std::max(m_nProgressTotal, 0)),
                   m_nLastPercentage, store);
}

void Data::setTotal(int total)
{
    m_nProgressTotal = total;
    // Below every percentage, so the new pass can report 0 % again; call this before the first
    // onProgress of a pass.
    m_nLastPercentage = -1;
}

bool Data::holdBackForAutosavePause()
{
    if (!getSettings().autosave)
        return false;
    ZRMutexLocker lock(getMutex());
    lock.lock();
    if (!(m_nFlags & DATA_FLAG_AUTOSAVE_PAUSED))
        return false;
    // A mark, not a counter: however many changes arrive during the pause, one message follows.
    m_bModifiedWhilePaused = true;
    return true;
}

void Data::onDataSetChanged()
{
    if (!holdBackForAutosavePause())
        notify(DATA_EVENT_STORAGE, zrplatform::WM_APP_DATA_MODIFIED, 0, 0, false);
}

void Data::onChangesResumed()
{
    // Held back under a paused autosave too: each message starts a save, so a command that changes many
    // items under a pause would start one save per item.
    if (!holdBackForAutosavePause())
        notify(DATA_EVENT_STORAGE, zrplatform::WM_APP_DATA_MODIFIED, 0, 0, false);
}

// ---- Properties and search criteria ----

void Data::setProperties(const Properties& properties, bool rewriteAll)
{
    m_Serializator.setProperties(properties);
    if (rewriteAll)
        m_Serializator.markAllForRewrite();
    // Sent last, so a handler that asks for the properties gets the new ones.
    notify(DATA_EVENT_PROPERTIES, zrplatform::WM_APP_PROPERTIES_CHANGED, 0, 0, false);
}

void Data::setSearchData(const SearchData& criteria, HWND originator)
{
    m_Serializator.setSearchData(criteria);
    // Sent after the lock is released: nobody sends and waits while holding the mutex.
    notify(DATA_EVENT_PROPERTIES, zrplatform::WM_APP_SEARCH_CHANGED, 0, reinterpret_cast<LPARAM>(originator), false);
}

} // namespace dataengine
