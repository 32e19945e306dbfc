#pragma once
// What the engine's records read of the database they come from: its properties (masks, decimal point,
// fonts) and its file header (the version that decides which XML a record carries). The database's
// connection lends both to every record it reads or writes, on the thread at work, so two databases open
// at once never read each other's records. Outside every such operation the properties are those of the
// program's open database (what the views show and parse), and the file header is a process-wide default.
//
// The owner of an open database (Data) attaches its header and properties to its connection once it
// holds both, before it loads any record, and again with each new copy of its properties:
//     dataengine::attachDatabase(connection, header, properties);
// With them go the lookup of its form definitions (items follow their form as they are read) and the keys
// of its attached files and pictures; a new attachment password is attached as a new cipher, in one step.
// Code that touches a database's records outside the connection's own operations (showing an item's
// dates, a temporary database, tests) opens a DatabaseScope for that time.
#include <functional>
#include <memory>

#include "dataengine/FileHeader.h"
#include "zrdb/ZRRecordContextPart.h"
#include "zrdb/ZRRecordContextScope.h"

namespace zrdb {
class ZR_SQLT3_Connection;
}

namespace dataengine {

class AttachmentCipher;
class Entity;
class Properties;

// The form definition with that id, else null. Records follow it while it stays as it is (a load or save
// runs while no form changes), so it is lent, not copied.
using FormLookup = std::function<const Entity*(int defid)>;

// The header and properties of one database, as its records see them. The owner of the header keeps it
// alive for as long as the part is attached or in scope; so does the owner of lent properties.
class OpenDatabase : public zrdb::ZRRecordContextPart {
public:
    OpenDatabase(const FileHeader& header, std::shared_ptr<const Properties> properties, FormLookup forms = {},
                 std::shared_ptr<const AttachmentCipher> attachments = {})
        : m_Header(header), m_pProperties(std::move(properties)), m_FindForm(std::move(forms)),
          m_pAttachments(std::move(attachments))
    {
    }

    const FileHeader& getFileHeader() const { return m_Header; }
    const std::shared_ptr<const Properties>& getProperties() const { return m_pProperties; }
    const FormLookup& getFormLookup() const { return m_FindForm; }
    const std::shared_ptr<const AttachmentCipher>& getAttachmentCipher() const { return m_pAttachments; }

private:
    const FileHeader& m_Header;
    std::shared_ptr<const Properties> m_pProperties;
    FormLookup m_FindForm;
    std::shared_ptr<const AttachmentCipher> m_pAttachments;
};

// Lends header and properties to every record the connection reads or writes from the next operation on.
// Properties given as a copy that nobody changes any more can be read on any thread while a newer copy is
// attached; lent ones are read as their owner changes them.
void attachDatabase(zrdb::ZR_SQLT3_Connection& connection, const FileHeader& header,
                    std::shared_ptr<const Properties> properties, FormLookup forms = {},
                    std::shared_ptr<const AttachmentCipher> attachments = {});
void attachDatabase(zrdb::ZR_SQLT3_Connection& connection, const FileHeader& header, const Properties& properties,
                    FormLookup forms = {}, std::shared_ptr<const AttachmentCipher> attachments = {});

// Makes a database's records on this thread read and write with its keys, header and properties for the
// life of the scope. Scopes nest and end on the thread that opened them, the inner one first.
class DatabaseScope {
public:
    // The connection's keys and what is attached to it.
    explicit DatabaseScope(const zrdb::ZR_SQLT3_Connection& connection);
    // This header and these properties (lent), with the keys already in scope.
    DatabaseScope(const FileHeader& header, const Properties& properties, FormLookup forms = {},
                  std::shared_ptr<const AttachmentCipher> attachments = {});
    DatabaseScope(const DatabaseScope&) = delete;
    DatabaseScope& operator=(const DatabaseScope&) = delete;

private:
    zrdb::ZRRecordContextScope m_Scope;
};

// The properties of the database in scope, else of the program's open database (the application's Data:
// its defaults while no file is open), else of a process-wide default database. Held by the caller for as
// long as it reads them: a change of the properties attaches a new copy and leaves this one as it is.
std::shared_ptr<const Properties> getProperties();
// The file header of the database in scope, else a process-wide default header (version -1.-1, no password).
const FileHeader& getFileHeader();
// The form definition of the database in scope with that id; null when it has none or no database is in
// scope.
const Entity* findEntityDef(int defid);
// The attachment keys of the database in scope; null when it has none or no database is in scope.
std::shared_ptr<const AttachmentCipher> getAttachmentCipher();

} // namespace dataengine
