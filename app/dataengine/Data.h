#pragma once
// The open database of the program: the connection to its file, the serializer with every collection, the
// update and sort/filter workers, the windows that listen to its changes, the designer's undo history and the
// little state the user interface shares with the workers. One lives for the whole process (getData);
// short-lived ones test templates and write new database files.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "common/ZRBitMask.h"
#include "common/ZRStopWatch.h"
#include "common/ZRThread.h"
#include "dataengine/DBSerializator.h"
#include "dataengine/DBSerializatorListener.h"
#include "dataengine/Entity.h"
#include "dataengine/ExportThread.h"
#include "dataengine/Properties.h"
#include "dataengine/SearchData.h"
#include "dataengine/SortFilterRun.h"
#include "dataengine/SortedItemList.h"
#include "dataengine/UndoHistory.h"
#include "platform/MessageTypes.h"
#include "platform/SystemTime.h"
#include "zrdb/ZR_SQLT3_Connection.h"

namespace zrplatform {
class CFile;
}

namespace exportengine {
class ZRExportMapping;
}

namespace dataengine {

class UserEntity;
class Category;
class Image;
class File2;

using zrplatform::HWND;
using zrplatform::LPARAM;
using zrplatform::UINT;
using zrplatform::WPARAM;

// What a listening window hears about; the event mask of Data::addListener and of Data::notify.
enum DataEventEnum : int {
    DATA_EVENT_PROPERTIES = 1,
    DATA_EVENT_FORMS = 2,
    DATA_EVENT_ITEMS = 4,
    DATA_EVENT_STORAGE = 8,
    DATA_EVENT_CATEGORIES = 16,
    DATA_EVENT_JOBS = 32,
};

// Bits of Data's flag word.
enum DataFlagEnum : int {
    DATA_FLAG_NOTIFY = 1,
    DATA_FLAG_AUTOSAVE_PAUSED = 2,
};

// The wParam low word of a load or save progress report (any other value is a result).
constexpr unsigned LOAD_SAVE_PROGRESS_REPORT = 0xFFFF;

// The update worker's procedure: one load or save of the Data given as parameter.
unsigned updateThreadProc(void* data);
// The sort/filter worker's procedure: one run of the request filled in the Data given as parameter.
unsigned sortFilterThreadProc(void* data);

class Data : public DBSerializatorListener {
public:
    // Loads and saves: the shell fills the request and calls Data::startUpdate.
    class UpdateThread : public zrcommon::ZRThread {
    public:
        std::wstring getRuntimeClassName() const override { return L"Data::UpdateThread"; }

        std::wstring updatePath;   // empty keeps the path the database has
        bool updateStore = false;  // true for a save
        int pendingAction = 0;     // what the shell does once the save has ended; kept only
        std::wstring pendingActionArgument;
    };

    // What one sort/filter run works with; filled by the item list before it starts the worker.
    using SortFilterRequest = dataengine::SortFilterRequest;

    class SortFilterThread : public zrcommon::ZRThread {
    public:
        std::wstring getRuntimeClassName() const override { return L"Data::SortFilterThread"; }

        SortFilterRequest request;
    };

    explicit Data(bool noDefaults);
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    virtual ~Data();

    static std::wstring getDatabaseExtension() { return L"fwx"; }
    static std::wstring getTemplateExtension() { return L"tpl"; }

    // Small accessors
    // The open database's properties as last stored, taken under the mutex; a copy is made only to change them.
    std::shared_ptr<const Properties> getProperties();
    SearchData getSearchData();
    bool isModified();
    void setPassword(const std::wstring& password);
    std::wstring getPassword();
    // Pauses nest: autosave resumes when the last pause has ended.
    void setAutosavePaused(bool paused);
    void executeQuery(const std::wstring& sql);
    bool isOpen();
    void clearSearchResult();
    // Keys the records and attachments of this database (they belong to it, never to the process).
    void initializeEncryption();
    int storeImage(Image& image);
    int storeFile(File2& file);
    int countItemsWithEmptyField(int formId, int orderId);
    int verifyCategoryStatistics(std::list<Category>& categories, std::wstring* report, bool fix);
    zrdb::ZR_SQLT3_Connection* getConnection() override;

    DBSerializator& getSerializator() { return m_Serializator; }
    ZRMutex& getMutex() { return m_Serializator.getMutex(); }
    UpdateThread& getUpdateThread() { return m_UpdateThread; }
    SortFilterThread& getSortFilterThread() { return m_SortFilterThread; }
    SortedItemList& getSortedItemList() { return m_SortedItems; }
    UndoHistory& getUndoHistory() { return m_UndoHistory; }
    const zrcommon::ZRStopWatch& getLoadStopWatch() const { return m_LoadStopWatch; }
    const zrcommon::ZRStopWatch& getSaveStopWatch() const { return m_SaveStopWatch; }
    const zrcommon::ZRStopWatch& getSortStopWatch() const { return m_SortStopWatch; }
    int getFlags();

    // Opening, creating, converting and closing
    int openDatabase(const std::wstring& path, bool skipHeaderTest);
    void closeDatabase();
    std::wstring getFilePath(bool copy = true);
    bool openArchiveFile(const std::wstring& path, bool create);
    void convertToDatabase(const std::wstring& path);

    // Loads and saves
    // Starts the update worker with its request. A worker that has posted its result is waited for, so the
    // handler of that result may start the next run at once; false while a run is still working.
    bool startUpdate();
    int runUpdate(bool store, const std::wstring& path);
    int serializeDatabase(bool store);
    int serializeArchive(bool store);

    // Backups and templates
    std::wstring createBackup(const std::wstring& path);
    int checkTemplate(const std::wstring& path);
    int makeTemplate(const std::wstring& path);
    int initializeFromTemplate(const std::wstring& path);

    // Listeners and change events
    void addListener(HWND window, int eventMask);
    void removeListener(HWND window);
    void notify(int eventMask, UINT message, WPARAM wParam, LPARAM lParam, bool post);
    void notifyProgress(unsigned done, unsigned total, int& lastPercentage, bool save);
    void onProgress(int done, bool store) override;
    void setTotal(int total) override;
    void onDataSetChanged() override;
    void onChangesResumed() override;

    // Properties and search criteria
    // Replaces the properties; with rewriteAll every record is written again by the next save (a new
    // password re-encrypts the whole database in the save that writes its header).
    void setProperties(const Properties& properties, bool rewriteAll = false);
    void setSearchData(const SearchData& criteria, HWND originator);

    // Items
    void saveUserItem(UserEntity& item, HWND originator);
    void saveUserItems(std::list<UserEntity>& items, HWND originator);
    bool checkUniqueValues(const UserEntity& item, std::wstring& fieldName);
    void removeUserItem(int id);
    Entity getUserItem(int id);
    int nextId();
    Entity getHighestValues(int defid);
    std::vector<Entity> getDueAlarmItems(const SYSTEMTIME& now);

    // Forms
    Entity getEntityDef(int defid);
    Entity getEntityDefByName(const std::wstring& name);
    std::vector<Entity> getEntityDefs();
    void saveEntityDef(Entity& definition);
    void updateItemsOfForm(const Entity& definition);
    void removeEntityDef(int defid);

    // Categories
    void updateCategory(const Category& category);
    void addCategory(const std::wstring& name, const Category& parent);
    void addRootCategory(const std::wstring& name);
    void moveCategory(const Category& category, const Category& newParent);
    void shiftCategory(const Category& category, bool before);
    void removeCategory(const Category& category);
    void rebuildCategoryStatistics(std::list<Category>& categories, std::wstring* log);

    // Sort and filter
    bool sortFilter(const SortFilterRequest& request);

    // Item content, links and mail
    bool getImage(const int& id, Image* out);
    bool getFile(const int& id, File2* out);
    int openLinksInCategory(const zrcommon::ZRBitMask& mask);
    int mailToCategory(const zrcommon::ZRBitMask& mask);
    int openLinksOfItems(const std::list<int>& ids, bool descriptionOnly);
    int mailToItems(const std::list<int>& ids, bool descriptionOnly);
    // Export and print jobs, run on the export thread.
    void fillExportMapping(exportengine::ZRExportMapping* mapping);
    ExportThread& getExportThread() { return m_ExportThread; }
    bool runExportJob();

protected:
    // The last step of a conversion: the database written beside the target takes the target's place.
    virtual std::error_code replaceFile(const std::wstring& replacement, const std::wstring& target);

private:
    struct Listener {
        int eventMask;
        HWND window;
    };

    // Takes the connection lock; a window thread handles what workers send it while it waits.
    std::unique_lock<std::recursive_mutex> lockConnection();
    // With autosave on and paused, a change notice waits for the pause's end: true when it was held back.
    bool holdBackForAutosavePause();
    int runUpdatePass(bool store, const std::wstring& path);
    // A database of an older layout gets the tables of pictures and files it lacks before it is read.
    void addMissingTables();
    // Renames the database written beside the target over it, then lets go of the original.
    void finishConversion(const std::wstring& path);
    // Closes and deletes the database a failed conversion was writing; the original stays as it was.
    void abandonConversion();
    // Tells the listeners how far the sort/filter run has got (WM_APP_FILTER_PROGRESS).
    void postFilterProgress(int percent, int done);
    void giveNewDatabaseItsIdentity();
    // The template operations' common part: opens the file, hands its properties to `work` (which answers
    // the result and whether to store them) and closes again; 2 or the open result when it cannot.
    int withTemplateProperties(const std::wstring& path, bool skipHeaderTest,
                               const std::function<int(Properties&, bool&)>& work);

    UpdateThread m_UpdateThread;
    SortFilterThread m_SortFilterThread;
    std::wstring m_sFilePath;
    SortedItemList m_SortedItems;
    std::wstring m_sPassword;
    int m_nProgressTotal = 0;
    int m_nLastPercentage = -1;
    std::list<Listener> m_Listeners;
    std::unique_ptr<zrplatform::CFile> m_pArchiveFile;
    zrdb::ZR_SQLT3_Connection m_Connection;
    DBSerializator m_Serializator;
    zrcommon::ZRStopWatch m_LoadStopWatch;
    zrcommon::ZRStopWatch m_SaveStopWatch;
    zrcommon::ZRStopWatch m_SortStopWatch;
    // One for every run: it keeps its working memory from one sort of the list to the next.
    SortFilterRun m_SortFilterRun;
    UndoHistory m_UndoHistory;
    // Changed and read under the mutex only: a worker's message never meets a batch's quiet moment halfway.
    int m_nFlags = DATA_FLAG_NOTIFY;
    int m_nAutosavePauses = 0;
    // A change notice was held back by a paused autosave; sent once the outermost pause ends.
    bool m_bModifiedWhilePaused = false;
    // One pass, query or read of a picture or file at a time on the connection.
    std::recursive_mutex m_ConnectionLock;
    // The database file a conversion writes before it replaces the target; empty when none is written.
    std::wstring m_sConversionPath;
    // The update worker has posted its result and only has to return.
    std::atomic<bool> m_bUpdateResultPosted{false};
    ExportThread m_ExportThread;

    // ---- Item, form, category, search, undo and link operations: private helpers below ----
    // One operation's changes of the item, picture and file sets: made under the mutex, with the
    // collections' change notice sent once the mutex is released.
    class SetChange;
    // A stored item by sql_id, for the sorted result's comparator; called under the mutex.
    SortedItemList::ItemLookup itemLookup();
    void removeUserItemLocked(int id);
    void notifyCategoryChange(int kind, const Category& category, const Category& other);
    // The web (kinds 1) or e-mail (kinds 2) addresses in the items filed under the mask, or in the items
    // with the ids; then opened, or joined into one mail.
    std::list<std::wstring> collectLinksInCategory(const zrcommon::ZRBitMask& mask, int kinds);
    std::list<std::wstring> collectLinksOfItems(const std::list<int>& ids, bool descriptionOnly, int kinds);
    int openCollectedLinks(const std::list<std::wstring>& links);
    int mailToCollected(const std::list<std::wstring>& addresses);
};

} // namespace dataengine
