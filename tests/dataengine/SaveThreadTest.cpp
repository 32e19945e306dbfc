// Saves on one thread while another keeps editing items, as the user does between a save's progress
// messages: run under the thread sanitizer (./test.sh --tsan) this shows that a save touches the collections
// only under the mutex, and every edit ends up in the file.
#include "common/UTF8Conversion.h"
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace dataengine::test {
namespace {

constexpr int TITLE = 1; // order id of the form's value field

Entity noteForm()
{
    Entity form(L"Note");
    form.addField(L"Title:", 1, 1, 0, RECT{10, 10, 60, 24}, false);
    form.addField(L"Title", 1, 2, 1, RECT{70, 10, 300, 30}, false);
    return form;
}

int openAndLoad(Data& data, const std::wstring& path)
{
    const int opened = data.openDatabase(path, false);
    return opened != 0 ? opened : data.runUpdate(false, path);
}

// Stores the item with that id (-1: a new one) with the title; answers its id.
int storeTitle(Data& data, const Entity& form, int id, const std::wstring& title)
{
    UserEntity item;
    if (id == -1) {
        item.defid = form.defid;
        const DatabaseScope scope(*data.getConnection());
        item.updateFromDefinition(form, true);
    } else
        static_cast<Entity&>(item) = data.getUserItem(id);
    item.fields.at(TITLE).value = title;
    data.saveUserItem(item, nullptr);
    return item.id;
}

TEST(SaveThreadTest, ItemsEditedFromAnotherThreadDuringSavesAreAllWritten)
{
    TestServices services;
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Notes.fwx");
    {
        Data writer(true);
        Entity form = noteForm();
        writer.getSerializator().getEntityDefs().set(&form);
        ASSERT_EQ(writer.runUpdate(true, path), 0);
    }
    Data data(true);
    ASSERT_EQ(openAndLoad(data, path), 0);
    const Entity form = data.getEntityDefByName(L"Note");
    std::vector<int> ids;
    for (int i = 0; i < 200; ++i)
        ids.push_back(storeTitle(data, form, -1, L"first"));

    // The last title each item was given.
    std::map<int, std::wstring> latest;
    std::atomic<bool> saving{true};
    std::thread editor([&] {
        for (int round = 0; saving || round < 400; ++round) {
            const int id = ids[static_cast<size_t>(round * 7) % ids.size()];
            const std::wstring title = L"edit " + std::to_wstring(round);
            storeTitle(data, form, id, title);
            latest[id] = title;
        }
    });
    for (int save = 0; save < 5; ++save)
        EXPECT_EQ(data.runUpdate(true, std::wstring()), 0);
    saving = false;
    editor.join();
    ASSERT_EQ(data.runUpdate(true, std::wstring()), 0);
    EXPECT_FALSE(data.isModified());

    Data reopened(true);
    ASSERT_EQ(openAndLoad(reopened, path), 0);
    EXPECT_EQ(reopened.getSerializator().getUserDataSet().size(), 200);
    for (int id : ids) {
        const std::wstring expected = latest.count(id) ? latest[id] : L"first";
        EXPECT_EQ(reopened.getUserItem(id).fields.at(TITLE).value, expected) << id;
    }
}

} // namespace
} // namespace dataengine::test
