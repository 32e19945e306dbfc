#pragma once
// The large database the benchmarks open: items of about 1 KiB each under a few forms and two categories.
#include <cstdio>
#include <string>
#include <vector>

#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "platform/Format.h"

namespace benchdata {

using namespace dataengine;
using zrplatform::RECT;

constexpr int FORMS = 3;
constexpr int FIELDS = 12;

// A form of a dozen text fields under a label each.
inline Entity makeForm(int number)
{
    Entity form(zrplatform::formatString(L"Form %d", number));
    form.defid = 1000 + number;
    for (int i = 0; i < FIELDS; ++i) {
        const int top = 10 + i * 30;
        form.addField(zrplatform::formatString(L"Label %d:", i), 1, 1, 0, RECT{10, top, 90, top + 14}, false);
        form.addField(zrplatform::formatString(L"Field %d", i), 1, 2, i == 0 ? 1 : 0, RECT{100, top, 400, top + 20},
                      false);
    }
    return form;
}

// A database file of `count` items of about 1 KiB each, spread over the forms and two categories.
inline void writeDatabase(const std::wstring& path, int count, const std::wstring& password)
{
    Data writer(true);
    if (!password.empty())
        writer.setPassword(password);
    DBSerializator& sets = writer.getSerializator();
    const Category home = sets.getCategories().addRootCategory(L"Home", 0);
    const Category work = sets.getCategories().addRootCategory(L"Work", 0);
    std::vector<Entity> forms;
    for (int f = 0; f < FORMS; ++f) {
        forms.push_back(makeForm(f));
        sets.getEntityDefs().set(&forms.back());
    }
    const DatabaseScope scope(*writer.getConnection());
    for (int i = 0; i < count; ++i) {
        const Entity& form = forms[static_cast<size_t>(i % FORMS)];
        UserEntity item;
        item.defid = form.defid;
        item.updateFromDefinition(form, false);
        item.id = 2000 + i;
        item.cats_mask = (i % 2 ? home : work).getValue();
        for (auto& [orderId, field] : item.fields)
            if (field.rep() == 2)
                field.value = zrplatform::formatString(L"Item %06d, field %d: some typed text of a record", i, orderId);
        sets.getUserDataSet().set(&item);
    }
    if (writer.runUpdate(true, path) != 0)
        std::fprintf(stderr, "writing the database failed\n");
}

} // namespace benchdata
