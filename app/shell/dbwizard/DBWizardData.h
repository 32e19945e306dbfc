#pragma once
// What the main frame and the database wizard exchange: the known databases and templates offered, the
// default location, and the user's choice (open a database, or create one from a template).
#include <list>
#include <string>

class DBWizardData {
public:
    struct Database {
        std::wstring path;
        int id = 0;
    };
    struct Template {
        std::wstring title;
        int id = 0;
    };

    // Known databases are numbered from 1, templates from 0; a new entry gets the highest id plus one.
    void addDatabase(const std::wstring& databasePath);
    void addTemplate(const std::wstring& title);
    bool findDatabase(int id, Database& entry) const;
    bool findTemplate(int id, Template& entry) const;
    void removeDatabase(int id);

    std::list<Database> databases;
    std::list<Template> templates;
    std::wstring defaultLocation;
    std::wstring path;
    // On entry the page to show (1 open, 2 create); on return the action chosen.
    int resultKind = 0;
    std::wstring name;
    int templateId = -1;
    int sortColumn = 0;
    bool sortFlag = false;
};
