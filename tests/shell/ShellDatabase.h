#pragma once
// A real database file for the shell's tests: two forms, written by a temporary Data as the wizard writes a
// new database, then opened and loaded by the Data under test.
#include "common/UTF8Conversion.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "dataengine/EntityDefsDataSet.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "tests/dataengine/DatabaseSteps.h"

#include <stdexcept>

#include <algorithm>
#include <map>
#include <vector>
#include <string>

namespace shelltest {

// The names of the database's forms, sorted.
inline std::vector<std::wstring> formNames(dataengine::Data& data)
{
    std::vector<std::wstring> names;
    for (const dataengine::Entity& form : data.getEntityDefs())
        names.push_back(form.name);
    std::sort(names.begin(), names.end());
    return names;
}

using dataengine::test::makeForm;
using dataengine::test::openAndLoad;

inline void createDatabase(const std::wstring& path, const std::wstring& password = std::wstring())
{
    dataengine::Data writer(true);
    if (!password.empty())
        writer.setPassword(password);
    for (const wchar_t* name : {L"Contact", L"Note"}) {
        dataengine::Entity form = makeForm(name);
        writer.saveEntityDef(form);
    }
    if (writer.runUpdate(true, path) != 0)
        throw std::runtime_error("the test database could not be written");
}

// A new item of the form with that title, filed under the categories of the mask; its id.
inline int addItem(dataengine::Data& data, const std::wstring& formName, const std::wstring& title,
                   const std::wstring& categoriesMask = std::wstring())
{
    const dataengine::Entity form = data.getEntityDefByName(formName);
    dataengine::UserEntity item;
    item.defid = form.defid;
    {
        const dataengine::DatabaseScope scope(*data.getConnection());
        item.updateFromDefinition(form, true);
    }
    item.fields.at(1).value = title;
    item.cats_mask = zrcommon::ZRBitMask(categoriesMask);
    data.saveUserItem(item, nullptr);
    return item.id;
}

// The titles of every item, by id.
inline std::map<int, std::wstring> itemTitles(dataengine::Data& data)
{
    std::map<int, std::wstring> titles;
    dataengine::UserDataSet& items = data.getSerializator().getUserDataSet();
    if (items.initIterator())
        while (const auto* item = dynamic_cast<const dataengine::UserEntity*>(items.getNextObject()))
            titles[item->id] = item->fields.at(1).value;
    return titles;
}

} // namespace shelltest
