// The forms list's order: unsorted the reverse of the engine's, sorted by name without case or by date
// with unreadable dates first.
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityListCtrl.h"
#include "edit_mode/EntityView.h"
#include "zrgui/ZRTitleBarCtrl.h"
#include "zrgui/listctrl/ZRCell.h"

#include "dataengine/Data.h"
#include "tests/edit_mode/DesignTestSupport.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRSortedListHeader.h"

#include <gtest/gtest.h>

namespace {

using namespace dataengine;
using edit_mode::EntityDefsList;

// Builds a form whose creation and modification dates are both 14 March of the given year at 9:00,
// so two forms made here differ in date by their year alone.
Entity form(const wchar_t* name, int year)
{
    Entity definition(name);
    SYSTEMTIME time{};
    time.wYear = static_cast<decltype(time.wYear)>(year);
    time.wMonth = 3;
    time.wDay = 14;
    time.wHour = 9;
    definition.setCreationDate(time);
    definition.setModificationDate(time);
    return definition;
}

// Members are built in the order they are declared and destroyed in reverse, so the list goes
// before the data it was given, and the data before the services. Keep that order when adding
// members.
class FormsList : public fwktest::GuiTest {
protected:
    // Reads the display text of one column through the model, top row first, so the result is the
    // order a user would see.
    QStringList rows(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list.getRowCount(); ++row)
            texts.append(list.model()->index(row, column).data().toString());
        return texts;
    }

    test::TestServices services;
    Data data{true};
    // The list is a window of the message dispatcher, which must exist first.
    bool dispatcher = (designtest::useMessageDispatcher(), true);
    EntityDefsList list{data};
};

TEST_F(FormsList, RowsFollowTheSortColumn)
{
    Entity unreadable = form(L"Delta", 2001);
    // The text is written straight into the field, past setCreationDate, so refreshCaches has to
    // follow before the form is copied into the vector.
    unreadable.creationdate = L"not a date";
    unreadable.refreshCaches(false);
    const std::vector<Entity> forms{form(L"Beta", 2003), form(L"alpha", 2002), form(L"Gamma", 2005), unreadable};
    struct Case {
        int column;
        int ascending;
        QStringList names;
    };
    // Column -1 stands for no sorting: Beta, alpha, Gamma, Delta go in and come out backwards. In
    // column 0 a comparison with case would put alpha last, since 'B' (66) is below 'a' (97).
    // Column 1 gives Delta, 2002, 2003, 2005, and descending is the exact reverse.
    const Case cases[] = {
        {-1, 1, {"Delta", "Gamma", "alpha", "Beta"}},
        {0, 1, {"alpha", "Beta", "Delta", "Gamma"}},
        {0, 0, {"Gamma", "Delta", "Beta", "alpha"}},
        {1, 1, {"Delta", "alpha", "Beta", "Gamma"}},
        {1, 0, {"Gamma", "Beta", "alpha", "Delta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.ascending);
        // The sort column is set before the rows are, because no separate sort call follows:
        // setItems has to pick up the header's state.
        list.getHeader()->SetSortImage(c.column, c.ascending);
        list.setItems(forms);
        EXPECT_EQ(rows(0), c.names);
    }
}

// A form of a name of a million characters: its row is handed only what a line can show.
TEST_F(FormsList, AHugeNameShowsItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long form name ", 1000000);
    const QString shown = QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS));
    Entity named(huge);
    data.saveEntityDef(named);
    Entity beta(L"Beta");
    data.saveEntityDef(beta);
    list.reload();
    QStringList names = rows(0);
    // Sorting the texts makes the check independent of the row order. This sort respects case, so
    // "Beta" comes before the name starting with a small 'a'.
    names.sort();
    // A plain comparison in EXPECT_TRUE keeps the long texts out of a failure message, which
    // prints a length instead.
    EXPECT_TRUE(names == (QStringList{QStringLiteral("Beta"), shown})) << names.value(1).size();
}

TEST_F(FormsList, ReloadShowsTheStoredFormsWithTheirDates)
{
    designtest::useMessageDispatcher();
    Entity recipe(L"Recipe");
    data.saveEntityDef(recipe);
    list.reload();
    ASSERT_EQ(rows(0), QStringList{"Recipe"});
    EXPECT_EQ(list.getSelectedRows(), std::vector<int>{0}); // nothing was selected before
    const std::wstring mask = data.getProperties()->getDateTimeMask();
    // The expected dates come from the copy read back by its id, not from the local object, so
    // they are the stored ones.
    const Entity stored = data.getEntityDef(recipe.defid);
    EXPECT_EQ(rows(1).value(0).toStdWString(), stored.getCreationDateText(mask));
    EXPECT_EQ(rows(2).value(0).toStdWString(), stored.getModificationDateText(mask));
    // Without this the two comparisons above could pass with empty text on both sides.
    EXPECT_FALSE(rows(1).value(0).isEmpty());
}

} // namespace

namespace {

TEST_F(FormsList, FormViewFollowsTheSelection)
{
    designtest::useMessageDispatcher();
    Entity recipe(L"Recipe");
    data.saveEntityDef(recipe);
    Entity note(L"Note");
    data.saveEntityDef(note);
    list.reload();
    edit_mode::EntityView view(data);
    view.resize(200, 120);
    struct Case {
        std::vector<int> rows;
        QString title;
        QString name;
        bool enabled;
    };
    // The cases rely on Note being row 0 and Recipe row 1. A single form comes again after the
    // multiple and the empty selection, so the name cell must also become enabled again.
    const Case cases[] = {
        {{0}, "Note", "Note", true},
        {{0, 1}, "<Multiple items>", "", false},
        {{}, "", "", false},
        {{1}, "Recipe", "Recipe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Selecting a row adds to the selection, as the two-row case needs, so the rows of the
        // previous case must be cleared first.
        list.clearSelection();
        for (int row : c.rows)
            list.selectRow(row, true);
        view.onFormSelectionChanged(list);
        EXPECT_EQ(view.getTitleBar()->text(), c.title);
        EXPECT_EQ(view.getGrid()->getValueStr(edit_mode::EntityListCtrl::ROW_NAME, 1), c.name);
        EXPECT_EQ(view.getGrid()->getCellHandler(edit_mode::EntityListCtrl::ROW_NAME, 1)->isEnabled(), c.enabled);
    }
}

} // namespace
