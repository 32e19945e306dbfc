#pragma once
// What the main frame offers the database wizard: the known databases, the templates and the folder under
// which a new database goes.
#include <string>

class DBWizardData;

namespace dbwizard {

// The setting "database_folder_path" when it names an existing folder; else the program's "data" folder
// when it exists; else the program's folder, or the user's documents folder when the program's folder is
// not writable (an installed program).
std::wstring getDatabaseFolder();
// The same choice for a given setting and program folder.
std::wstring chooseDatabaseFolder(const std::wstring& configured, const std::wstring& programFolder);

// The default location, every recent database (newest first) and every template file of the templates
// folder (in name order), each added with its id. The result kind is left to the caller.
void fillWizardData(DBWizardData& data);

} // namespace dbwizard
