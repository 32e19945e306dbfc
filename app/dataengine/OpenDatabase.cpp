#include "dataengine/OpenDatabase.h"

#include "dataengine/AttachmentCipher.h"
#include "dataengine/Entity.h"
#include "dataengine/Properties.h"
#include "zrdb/ZR_SQLT3_Connection.h"

namespace dataengine {

namespace {

const OpenDatabase* databaseInScope()
{
    return dynamic_cast<const OpenDatabase*>(zrdb::ZRRecordContextScope::currentPart());
}

} // namespace

void attachDatabase(zrdb::ZR_SQLT3_Connection& connection, const FileHeader& header, Properties& properties,
                    FormLookup forms, std::shared_ptr<const AttachmentCipher> attachments)
{
    connection.setRecordContextPart(
        std::make_shared<OpenDatabase>(header, properties, std::move(forms), std::move(attachments)));
}

DatabaseScope::DatabaseScope(const zrdb::ZR_SQLT3_Connection& connection) : m_Scope(connection.getRecordContext()) {}

DatabaseScope::DatabaseScope(const FileHeader& header, Properties& properties, FormLookup forms,
                             std::shared_ptr<const AttachmentCipher> attachments)
    : m_Scope(zrdb::ZRRecordContext{zrdb::ZRRecordContextScope::current().cipher,
                                     std::make_shared<OpenDatabase>(header, properties, std::move(forms),
                                                                    std::move(attachments))})
{
}

Properties& getProperties()
{
    if (const OpenDatabase* database = databaseInScope())
        return database->getProperties();
    static Properties defaults;
    return defaults;
}

const FileHeader& getFileHeader()
{
    if (const OpenDatabase* database = databaseInScope())
        return database->getFileHeader();
    static const FileHeader defaults;
    return defaults;
}

const Entity* findEntityDef(int defid)
{
    const OpenDatabase* database = databaseInScope();
    return database && database->getFormLookup() ? database->getFormLookup()(defid) : nullptr;
}

std::shared_ptr<const AttachmentCipher> getAttachmentCipher()
{
    const OpenDatabase* database = databaseInScope();
    return database ? database->getAttachmentCipher() : nullptr;
}

} // namespace dataengine
