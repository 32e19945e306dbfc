// Saves on one thread while another keeps editing items, as the user does between a save's progress
// messages: run under the thread sanitizer (./test.sh --tsan) this shows that a save touches the collections
// only under the mutex, and every edit ends up in the file.
#include "dataengine/Data.h"
#include "tests/dataengine/DatabaseSteps.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace dataengine::test {
namespace {

TEST(SaveThreadTest, ItemsEditedFromAnotherThreadDuringSavesAreAllWritten)
{
    TestServices services;
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Notes.fwx");
    {
        Data writer(true);
        Entity form = makeForm(L"Note");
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
        EXPECT_EQ(reopened.getUserItem(id).fields.at(TITLE_FIELD).value, expected) << id;
    }
}

} // namespace
} // namespace dataengine::test
