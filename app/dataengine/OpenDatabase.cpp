/*
 * Finds, for a record at work, the header, properties, form lookup and attachment keys of its own
 * database. attachDatabase bundles them into one part on the connection, and DatabaseScope puts
 * that part, or one built on the spot, in force on the thread. The getters at the end read the
 * part in scope. Without one, getProperties goes on to the program's open database and then to a
 * default, getFileHeader goes straight to a default, and the other two give null.
 */
#include "dataengine/OpenDatabase.h"

#include "dataengine/AppServices.h"
#include "dataengine/AttachmentCipher.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "dataengine/Properties.h"
#include "zrdb/ZR_SQLT3_Connection.h"

namespace dataengine {

namespace {

const OpenDatabase* databaseInScope()
{
    // The cast gives null both when no part is in scope and when the part is of another kind, so
    // callers need a single test.
    return dynamic_cast<const OpenDatabase*>(zrdb::ZRRecordContextScope::currentPart());
}

// What the program's database lends its records now; null without an application.
std::shared_ptr<const OpenDatabase> programDatabase()
{
    AppServices* services = getAppServices();
    Data* data = services ? services->getData() : nullptr;
    if (data == nullptr)
        return nullptr;
    // The shared pointer keeps the part alive for the caller even if a newer one is attached
    // meanwhile.
    return std::dynamic_pointer_cast<const OpenDatabase>(data->getConnection()->getRecordContext().part);
}

// Lent properties: their owner keeps them alive and changes them in place.
std::shared_ptr<const Properties> lent(const Properties& properties)
{
    // An empty owner with a set pointer counts no references and deletes nothing, so the result
    // dangles once the owner of the properties is gone.
    return std::shared_ptr<const Properties>(std::shared_ptr<const Properties>(), &properties);
}

} // namespace

void attachDatabase(zrdb::ZR_SQLT3_Connection& connection, const FileHeader& header,
                    std::shared_ptr<const Properties> properties, FormLookup forms,
                    std::shared_ptr<const AttachmentCipher> attachments)
{
    connection.setRecordContextPart(
        std::make_shared<OpenDatabase>(header, std::move(properties), std::move(forms), std::move(attachments)));
}

void attachDatabase(zrdb::ZR_SQLT3_Connection& connection, const FileHeader& header, const Properties& properties,
                    FormLookup forms, std::shared_ptr<const AttachmentCipher> attachments)
{
    attachDatabase(connection, header, lent(properties), std::move(forms), std::move(attachments));
}

DatabaseScope::DatabaseScope(const zrdb::ZR_SQLT3_Connection& connection) : m_Scope(connection.getRecordContext()) {}

// The new context replaces the one in force as a whole, so the current cipher is carried over by
// hand; without it the records in this scope would lose their keys.
DatabaseScope::DatabaseScope(const FileHeader& header, const Properties& properties, FormLookup forms,
                             std::shared_ptr<const AttachmentCipher> attachments)
    : m_Scope(zrdb::ZRRecordContext{zrdb::ZRRecordContextScope::current().cipher,
                                     std::make_shared<OpenDatabase>(header, lent(properties), std::move(forms),
                                                                    std::move(attachments))})
{
}

std::shared_ptr<const Properties> getProperties()
{
    if (const OpenDatabase* database = databaseInScope())
        return database->getProperties();
    if (const std::shared_ptr<const OpenDatabase> program = programDatabase())
        return program->getProperties();
    static const auto defaults = std::make_shared<const Properties>();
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
    // The lookup is tested before the call because calling an empty std::function throws.
    return database && database->getFormLookup() ? database->getFormLookup()(defid) : nullptr;
}

std::shared_ptr<const AttachmentCipher> getAttachmentCipher()
{
    const OpenDatabase* database = databaseInScope();
    return database ? database->getAttachmentCipher() : nullptr;
}

} // namespace dataengine
