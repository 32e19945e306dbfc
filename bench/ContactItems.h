#pragma once
// Items of one "Contact" form kept in memory: a name, a mail address and a third description field, all in
// the root category "People". Returns the criteria that list them all.
#include "common/ZRMutex.h"
#include "dataengine/Categories.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"

#include <functional>
#include <random>
#include <string>

namespace benchdata {

struct ThirdField {
    const wchar_t* name;
    int type;
    // The value of item `index`; the random numbers are the name's source too.
    std::function<std::wstring(int index, std::mt19937& random)> value;
};

inline dataengine::SearchData addContacts(dataengine::Data& data, int count, const ThirdField& third)
{
    using namespace dataengine;
    const zrplatform::RECT place{0, 0, 100, 20};
    Entity form(L"Contact");
    form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
    form.addField(L"Mail", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
    form.addField(third.name, third.type, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
    data.saveEntityDef(form);
    data.addRootCategory(L"People");
    std::mt19937 random(11);
    SearchData criteria;
    const DatabaseScope scope(*data.getConnection());
    ZRMutexLocker locker(data.getMutex());
    locker.lock();
    const Category people = data.getSerializator().getCategories().getRootCategories().front();
    UserDataSet& items = data.getSerializator().getUserDataSet();
    for (int i = 0; i < count; ++i) {
        UserEntity item;
        item.defid = form.defid;
        item.updateFromDefinition(form, true);
        item.fields.at(0).value = L"Person " + std::to_wstring(random() % 90000);
        item.fields.at(1).value = L"p" + std::to_wstring(i) + L"@example.org";
        item.fields.at(2).value = third.value(i, random);
        item.cats_mask = people.getValue();
        item.id = data.nextId();
        item.refreshCaches(true);
        items.set(&item);
    }
    criteria.cats_mask = people.getValue();
    return criteria;
}

} // namespace benchdata
