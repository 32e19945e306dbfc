/*
 * Checks how the wizard's data numbers its entries, finds them by id and carries them into a copy;
 * database ids start at 1 and template ids at 0.
 */
#include "shell/dbwizard/DBWizardData.h"

#include <gtest/gtest.h>

namespace {

TEST(DBWizardData, IdsFollowTheHighestPresentAndLookUpsFindOnlyWhatIsThere)
{
    DBWizardData data;
    EXPECT_EQ(data.templateId, -1);
    for (const wchar_t* path : {L"/a.fwx", L"/b.fwx", L"/c.fwx"})
        data.addDatabase(path);
    // The ids are 1, 2 and 3 here. Taking out 2 and the absent 9 leaves 3 as the highest, so the
    // next entry gets 4; numbering by count would give 3 twice.
    data.removeDatabase(2);
    data.removeDatabase(9);
    data.addDatabase(L"/d.fwx");
    std::vector<int> ids;
    for (const auto& entry : data.databases)
        ids.push_back(entry.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4}));
    DBWizardData::Database database;
    EXPECT_TRUE(data.findDatabase(4, database));
    EXPECT_EQ(database.path, L"/d.fwx");
    EXPECT_FALSE(data.findDatabase(2, database));

    DBWizardData::Template entry;
    EXPECT_FALSE(data.findTemplate(0, entry));
    data.addTemplate(L"My Contacts");
    data.addTemplate(L"Recipes");
    EXPECT_TRUE(data.findTemplate(0, entry));
    EXPECT_EQ(entry.title, L"My Contacts");
    EXPECT_TRUE(data.findTemplate(1, entry));
    EXPECT_FALSE(data.findTemplate(-1, entry));

    // A copy carries the lists and the sort state.
    data.sortFlag = true;
    DBWizardData copy = data;
    EXPECT_EQ(copy.databases.size(), 3u);
    EXPECT_EQ(copy.templates.size(), 2u);
    EXPECT_TRUE(copy.sortFlag);
}

} // namespace
