#pragma once
// What the main frame offers the database wizard: the known databases, the templates and the folder under
// which a new database goes.
#include <string>

class DBWizardData;

namespace dbwizard {

// The setting "database_folder_path" when it names an existing folder; else the user's data folder
// (<XDG data folder>/Fernwick), made when it is missing. Never the program's folder.
std::wstring getDatabaseFolder();

// The default location, every recent database (newest first) and every template file of the templates
// folder (in name order), each added with its id. The result kind is left to the caller.
void fillWizardData(DBWizardData& data);

} // namespace dbwizard
