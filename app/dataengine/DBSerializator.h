#pragma once
// The nine collections of the open database and the one pass that moves them all between memory and the
// database file: a save writes every pending object in one transaction, a load empties the collections and
// reads every table back except pictures and attached files, which are read on demand. Keeps the cached
// copy of the properties and the consistency checks that make a file unusable.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ZRMutex.h"
#include "dataengine/Categories.h"
#include "dataengine/CategoriesOwner.h"
#include "dataengine/EntityDefsDataSet.h"
#include "dataengine/FileHeader.h"
#include "dataengine/Files.h"
#include "dataengine/Images.h"
#include "dataengine/Properties.h"
#include "dataengine/ResourceItems.h"
#include "dataengine/UserDataSet.h"
#include "zrdb/ZRMaxIDDataSet.h"
#include "zrdb/ZRSQLObjectDataSet.h"
#include "zrdb/ZRSQLObjectDataSet_Listener.h"
#include "zrdb/ZR_SQLT3_Connection_Listener.h"

namespace zrdb {
class ZR_SQLT3_Connection;
class ZRSQLObject;
}

namespace zrplatform {
class XMLNode;
}

namespace dataengine {

class AttachmentCipher;
class DBSerializatorListener;
struct SearchData;

class DBSerializator : public zrdb::ZR_SQLT3_Connection_Listener,
                       public zrdb::ZRSQLObjectDataSet_Listener,
                       public CategoriesOwner {
public:
    explicit DBSerializator(bool noDefaults);
    DBSerializator(const DBSerializator&) = delete;
    DBSerializator& operator=(const DBSerializator&) = delete;
    virtual ~DBSerializator();

    // The statements that make a new database file: all nine tables, and the two later tables on their own
    // for files written before they existed.
    static const std::wstring& getSchemaSQL();
    static const std::wstring& getPicturesTableSQL();
    static const std::wstring& getFilesTableSQL();

    // The owner whose connection the records are read and written through; the records of that connection
    // read this database's header, properties, forms and attachment keys from then on.
    void setListener(DBSerializatorListener* listener);

    // One load or save pass. Throws ZRException, ZRDBException (after rollback) and DatabaseException 19-22.
    // A save runs `committed` once its transaction has committed (or found nothing to write) and before
    // anything counts as saved: what it throws fails the save with every change still pending.
    void serialize(bool store, const std::function<void()>& committed = {});
    int countItemsToSave();

    // The header of the database, as its records read it (a default header while there is none).
    const FileHeader& getFileHeader() const { return m_Header; }
    // Files the header as the one to write.
    void setFileHeader(const FileHeader& header);
    int readFileHeader(const std::wstring& path);
    int checkFileHeader();
    void setPassword(const std::wstring& password);

    // The properties as last stored, taken under the mutex: a text of any length is not copied to be read.
    std::shared_ptr<const Properties> getProperties() override;
    // Taken by value: a caller done with its copy moves it in, and it is published without another copy.
    void setProperties(Properties properties) override;
    const ResourceItems& getResourceItems() override { return m_ResourceItems; }
    // Keys the attached files and pictures with the attachment password of the properties.
    void initializeAttachments();
    void setSearchData(const SearchData& criteria);
    bool setPropertiesFromXml(const zrplatform::XMLNode& element);
    // Marks every live record that is encrypted with the password for writing again.
    void markAllForRewrite();

    void clearAll(bool all);
    void suspendChangeNotices(bool suspend);
    void executeQuery(const std::wstring& sql);
    void queryObject(zrdb::ZRSQLObject& object, bool store, int id = 0);
    void loadImages(const std::vector<int>& ids);
    void loadFiles(const std::vector<int>& ids);

    void onConnectionProgress(int count) override;
    void onDataSetChanged() override;

    ZRMutex& getMutex() { return m_ListenersMutex; }
    zrdb::ZRMaxIDDataSet& getMaxIDs() { return m_MaxIDs; }
    EntityDefsDataSet& getEntityDefs() { return m_EntityDefs; }
    UserDataSet& getUserDataSet() { return m_UserData; }
    Categories& getCategories() { return *m_pCategories; }
    Images& getImages() { return m_Images; }
    Files& getFiles() { return m_Files; }
    ResourceItems& getResourceItemSet() { return m_ResourceItems; }
    zrdb::ZRSQLObjectDataSet& getFileHeaderSet() { return m_FileHeaderSet; }
    zrdb::ZRSQLObjectDataSet& getPropertiesSet() { return m_PropertiesSet; }
    bool isBusy() const { return m_bBusy; }

private:
    // The copy of the stored header that records read; after every change of the header set.
    void refreshHeader();
    // A copy of the row of the properties set; the defaults when it has none.
    Properties storedProperties();
    // Attaches a new copy of the properties for the records to read; the one they read before stays as it is.
    void publishRecordProperties(Properties properties);
    // The items' cached texts in the masks of the properties just attached.
    void refreshItemTexts();
    // Lends header, properties, forms and attachment keys to the records of the owner's connection.
    void attachRecords();
    void checkIdCounters();
    void checkNotTemplate();
    void loadObjectsById(zrdb::ZRSQLObjectDataSet& set, const std::vector<int>& ids);
    zrdb::ZR_SQLT3_Connection* openConnection();
    void runPass(zrdb::ZR_SQLT3_Connection& connection, bool store, const std::function<void()>& committed);
    // Writes the set's pending objects, taken under the lock a slice at a time; the number written.
    int storeInSlices(zrdb::ZR_SQLT3_Connection& connection, zrdb::ZRSQLObjectDataSet& set, ZRMutexLocker& lock);
    void loadSet(zrdb::ZR_SQLT3_Connection& connection, zrdb::ZRSQLObjectDataSet& set);
    bool isLoadedWithTheDatabase(const zrdb::ZRSQLObjectDataSet& set) const;

    std::vector<zrdb::ZRSQLObjectDataSet*> m_DataSets; // in serialize order
    DBSerializatorListener* m_pListener = nullptr;
    zrdb::ZRMaxIDDataSet m_MaxIDs;
    std::unique_ptr<Categories> m_pCategories;
    EntityDefsDataSet m_EntityDefs;
    UserDataSet m_UserData;
    Images m_Images;
    Files m_Files;
    zrdb::ZRSQLObjectDataSet m_FileHeaderSet;
    zrdb::ZRSQLObjectDataSet m_PropertiesSet;
    ResourceItems m_ResourceItems;
    // Replaced, never changed: the records of other threads and the views read it without the mutex.
    std::shared_ptr<const Properties> m_pRecordProperties;
    FileHeader m_Header;
    std::shared_ptr<const AttachmentCipher> m_pAttachments;
    ZRMutex m_ListenersMutex;
    bool m_bStore = false;
    int m_nProgressTotal = 0;
    // Read by the threads that edit while a pass runs.
    std::atomic<bool> m_bBusy{false};
    std::atomic<bool> m_bSuspended{false};
};

} // namespace dataengine
