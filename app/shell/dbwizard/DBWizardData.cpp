#include "shell/dbwizard/DBWizardData.h"

#include <algorithm>

namespace {

template <typename Entries>
int nextId(const Entries& entries, int first)
{
    int highest = first - 1;
    for (const auto& entry : entries)
        highest = std::max(highest, entry.id);
    return highest + 1;
}

template <typename Entries, typename Entry>
bool findById(const Entries& entries, int id, Entry& out)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
    if (found == entries.end())
        return false;
    out = *found;
    return true;
}

} // namespace

void DBWizardData::addDatabase(const std::wstring& databasePath)
{
    databases.push_back({databasePath, nextId(databases, 1)});
}

void DBWizardData::addTemplate(const std::wstring& title)
{
    templates.push_back({title, nextId(templates, 0)});
}

bool DBWizardData::findDatabase(int id, Database& entry) const
{
    return findById(databases, id, entry);
}

bool DBWizardData::findTemplate(int id, Template& entry) const
{
    return findById(templates, id, entry);
}

void DBWizardData::removeDatabase(int id)
{
    const auto found =
        std::find_if(databases.begin(), databases.end(), [id](const Database& e) { return e.id == id; });
    if (found != databases.end())
        databases.erase(found);
}
