#pragma once
// The large database the benchmarks open: items of about 1 KiB each under a few forms and two categories, both
// checked, so that the program's item list shows every item.
#include <cstdio>
#include <string>
#include <vector>

#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/SearchData.h"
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

// A database file of `count` items of about 1 KiB each, spread over `forms` forms and two categories; the
// stored search criteria check both categories, and the categories count their items per form as the
// program's own stores do (with one form, the list and the export show that form's fields).
inline void writeDatabase(const std::wstring& path, int count, const std::wstring& password, int forms = FORMS)
{
    Data writer(true);
    if (!password.empty())
        writer.setPassword(password);
    DBSerializator& sets = writer.getSerializator();
    const Category home = sets.getCategories().addRootCategory(L"Home", 0);
    const Category work = sets.getCategories().addRootCategory(L"Work", 0);
    SearchData everyCategory;
    everyCategory.cats_mask = home.getValue() | work.getValue();
    sets.setSearchData(everyCategory);
    std::vector<Entity> definitions;
    for (int f = 0; f < forms; ++f) {
        definitions.push_back(makeForm(f));
        sets.getEntityDefs().set(&definitions.back());
    }
    const DatabaseScope scope(*writer.getConnection());
    for (int i = 0; i < count; ++i) {
        const Entity& form = definitions[static_cast<size_t>(i % forms)];
        UserEntity item;
        item.defid = form.defid;
        item.updateFromDefinition(form, false);
        item.id = 2000 + i;
        item.cats_mask = (i % 2 ? home : work).getValue();
        for (auto& [orderId, field] : item.fields)
            if (field.rep() == 2)
                field.value = zrplatform::formatString(L"Item %06d, field %d: some typed text of a record", i, orderId);
        sets.getUserDataSet().set(&item);
        sets.getCategories().updateStatistics(item, zrcommon::ZRBitMask());
    }
    if (writer.runUpdate(true, path) != 0)
        std::fprintf(stderr, "writing the database failed\n");
}

} // namespace benchdata
