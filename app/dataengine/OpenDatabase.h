#pragma once
// What the engine's records read of the database that is open: its properties (masks, decimal point,
// fonts) and its file header (the version that decides which XML a record carries). The open database
// installs itself; while none is installed, a process-wide default of each is in force.
#include "dataengine/FileHeader.h"

namespace dataengine {

class Entity;
class Properties;

class OpenDatabase {
public:
    virtual ~OpenDatabase() = default;
    virtual Properties& getProperties() = 0;
    virtual const FileHeader& getFileHeader() = 0;
    // A copy of the form definition with that id; the empty definition (defid -1) when there is none.
    virtual Entity getEntityDef(int defid);
};

// Installs the open database (null removes it). The caller keeps ownership.
void installOpenDatabase(OpenDatabase* database);

// The properties of the open database, else of a process-wide default database.
Properties& getProperties();
// The file header of the open database, else a process-wide default header (version -1.-1, no password).
const FileHeader& getFileHeader();
// The open database's form definition with that id, else the empty definition (also without a database).
Entity getEntityDef(int defid);

} // namespace dataengine
