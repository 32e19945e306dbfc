/*
 * Drives the two-pane item window through toolbar clicks, key presses and command ids, then checks
 * command states, dialogs and what is left in the database. A test sets its settings and adds its
 * items, then calls make(), which builds the splitter over the in-memory database and waits for a
 * filled list. Lists fill asynchronously, so a QSignalSpy on listFilled has to exist before the
 * step that starts a run. ScriptedAnswerer objects play the user at modal dialogs. The application
 * settings are shared by the whole program, so the fixture copies them first and puts them back at
 * the end.
 */
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/EntityDefsListCtrl.h"
#include "preview_mode/EntityListDlg.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/SearchPanel.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"

#include "dataengine/AppServices.h"
#include "dataview/DataDialog.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "zrgui/ZREditCtrl.h"
#include "zrgui/ZRTrueColorToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace preview_mode;
using namespace zrplatform;
using fwktest::ScriptedAnswerer;
using previewtest::PreviewTestDatabase;

class CountingWindow : public MessageWindow {
public:
    LRESULT handleMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        // Reports with lParam 1 end a run; those with 0 only tell its progress and are not
        // counted.
        if (message == WM_APP_FILTER_PROGRESS && lParam == 1)
            ++finishedRuns;
        return 1;
    }
    int finishedRuns = 0;
};

class PreviewCommandsTest : public fwktest::GuiTest {
protected:
    PreviewCommandsTest() : db(0, 0)
    {
        // Has to come before make() or a CountingWindow creates the first window.
        previewtest::installDispatcher();
        saved = dataengine::getSettings();
        // These are all the categories but the parent Work. The criteria are set before the
        // splitter exists, so its first listing already uses them.
        db.filterBy({L"Clients", L"Suppliers", L"Home", L"Notes"});
    }
    ~PreviewCommandsTest() override
    {
        // The windows go first, so none of them is alive when the settings change back.
        splitter.reset();
        dataengine::getSettings() = saved;
    }
    void make()
    {
        splitter = std::make_unique<ListTreeSplitter>(db.data, host);
        splitter->resize(900, 500);
        splitter->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splitter.get()));
        list = splitter->getLeftPane()->getList();
        // Showing the window may have started runs of its own. They are drained before the spy is
        // set up, so that the fill it waits for comes from refreshList().
        previewtest::settle(db.data);
        QSignalSpy filled(list, &UserDataList::listFilled);
        splitter->getLeftPane()->refreshList(0);
        ASSERT_TRUE(filled.wait(5000));
    }
    // A click on the command's button of the list's or of the form's toolbar.
    void click(unsigned id, bool onFormToolBar = false)
    {
        ListSearchView& left = *splitter->getLeftPane();
        QToolBar* toolBar = onFormToolBar ? left.getFormToolBar() : left.getListToolBar();
        // A real click on the button's widget, not a trigger of the action: a disabled button
        // swallows it, as it would for a user.
        QTest::mouseClick(toolBar->widgetForAction(left.getToolBarAction(id)), Qt::LeftButton);
    }
    // The new item the click on New opened, closed again by Exit; an item without a form when none opened.
    dataengine::Entity newItemFromTheToolBar()
    {
        click(ListTreeSplitter::ID_NEW);
        ListSearchView& left = *splitter->getLeftPane();
        if (!left.isFormShown())
            return dataengine::Entity();
        // Taken as a copy, because Exit closes the form it comes from.
        dataengine::Entity item = left.getForm()->getWorkingEntity();
        click(ListTreeSplitter::ID_EXIT, true);
        EXPECT_FALSE(left.isFormShown());
        return item;
    }
    // Asks the splitter for the state directly, without the toolbar, and fails the test when the
    // splitter does not know the command.
    bool enabled(unsigned id)
    {
        CommandState state;
        EXPECT_TRUE(splitter->onUpdateCommand(id, state)) << id;
        return state.enabled;
    }

    // db and host stand before splitter, so they are destroyed after it; the splitter is built on
    // both.
    PreviewTestDatabase db;
    previewtest::RecordingHost host;
    dataengine::AppSettings saved;
    std::unique_ptr<ListTreeSplitter> splitter;
    // Belongs to the splitter's left pane; null until make() has run.
    UserDataList* list = nullptr;
};

// Three key presses in a row must end in a single run that starts after the delay. Anna and
// Annette contain "Ann" and Bert does not, so 2 of the 3 rows remain.
TEST_F(PreviewCommandsTest, ThreeQuickEditsGiveOneRebuild)
{
    dataengine::getSettings().auto_search = true;
    db.addContact(L"Anna", L"", 1, L"Clients");
    db.addContact(L"Bert", L"", 2, L"Clients");
    db.addContact(L"Annette", L"", 3, L"Home");
    make();
    CountingWindow runs;
    // Registered after make(), so the runs that filled the list at the start are not counted.
    db.data.addListener(runs.handle(), dataengine::DATA_EVENT_ITEMS);
    SearchPanel* panel = splitter->getLeftPane()->getSearchPanel();
    QTest::keyClicks(panel->getSearchText(), QStringLiteral("Ann"));
    EXPECT_TRUE(panel->isTimerActive());
    EXPECT_EQ(runs.finishedRuns, 0) << "nothing before the delay";
    QSignalSpy filled(list, &UserDataList::listFilled);
    ASSERT_TRUE(filled.wait(5000));
    // Waits for longer than another full delay, so a second run started by a late timer would show
    // in the count.
    QTest::qWait(SearchPanel::SEARCH_DELAY_MS + 100);
    EXPECT_EQ(runs.finishedRuns, 1);
    EXPECT_EQ(list->getRowCount(), 2);
    EXPECT_EQ(db.data.getSearchData().value, L"Ann");
    // The window ends with this test body but the database lives on in the fixture, so the window
    // must leave the listeners here.
    db.data.removeListener(runs.handle());

    // Delete in the search text edits the text; it is no accelerator.
    QTest::keyClick(panel->getSearchText(), Qt::Key_Home);
    // With the cursor at the start, Delete takes the first letter: "Ann" becomes "nn".
    QTest::keyClick(panel->getSearchText(), Qt::Key_Delete);
    EXPECT_EQ(panel->getSearchText()->text(), QStringLiteral("nn"));
}

TEST_F(PreviewCommandsTest, SearchCheckBoxesShowTheirWholeText)
{
    make();
    SearchPanel* panel = splitter->getLeftPane()->getSearchPanel();
    const QRect text = panel->getSearchText()->geometry();
    const QRect wholeWord = panel->getWholeWord()->geometry();
    const QRect matchCase = panel->getMatchCase()->geometry();
    // QRect::right() is left + width - 1, so the edge is worked out from the width. A text field
    // at 70 that is 200 wide, for example, puts the check box at 278.
    EXPECT_EQ(wholeWord.left(), text.left() + text.width() + 8);
    EXPECT_EQ(matchCase.left(), wholeWord.left() + wholeWord.width() + 8);
    for (const QCheckBox* box : {panel->getWholeWord(), panel->getMatchCase()}) {
        EXPECT_EQ(box->y(), 10);
        EXPECT_EQ(box->height(), 20);
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    }
    // Lower bounds that hold even where a font makes the size hint smaller.
    EXPECT_GE(wholeWord.width(), 100);
    EXPECT_GE(matchCase.width(), 80);
    fwktest::grabWidget(*panel, QStringLiteral("search_panel"));
}

TEST_F(PreviewCommandsTest, TheSearchButtonFollowsAutoSearchAndComesBackBeforeReset)
{
    dataengine::getSettings().auto_search = true;
    make();
    ListSearchView* view = splitter->getLeftPane();
    // The actions carry their command ids as data. Separators are skipped, so neighbours in the
    // result are neighbouring commands.
    auto buttonIds = [view] {
        QList<unsigned> ids;
        for (QAction* action : view->getListToolBar()->actions())
            if (!action->isSeparator())
                ids.append(action->data().toUInt());
        return ids;
    };
    EXPECT_FALSE(buttonIds().contains(34038u));
    dataengine::getSettings().auto_search = false;
    // Sent, not posted: the toolbar is read right after this call and must have been rebuilt by
    // then.
    sendMessage(view->handle(), WM_APP_SETTINGS_CHANGED, 0, 0);
    const QList<unsigned> ids = buttonIds();
    ASSERT_TRUE(ids.contains(34038u));
    EXPECT_EQ(ids.indexOf(34038u) + 1, ids.indexOf(34039u)) << "Search stands right before Reset";
    EXPECT_EQ(view->getToolBarAction(34037)->toolTip(), QStringLiteral("Assign item(s) to categories"));
}

TEST_F(PreviewCommandsTest, CommandStatesByTreeModeAndSelection)
{
    for (const wchar_t* name : {L"A", L"B", L"C"})
        db.addContact(name, L"", 0, L"Clients");
    make();
    struct Case {
        int mode;
        int selected;
        // The expected states; "all" stands for both ID_ALL and ID_NONE, which go together.
        bool edit, remove, all, reset, treeEnabled;
    };
    // Edit needs exactly one selected item and Delete at least one, in both modes. All, None and
    // Reset depend on the mode alone. The tree is locked in just one case: Assign mode with
    // nothing selected.
    for (const Case& c : {Case{TREE_MODE_FILTER, 0, false, false, true, true, true},
                          Case{TREE_MODE_FILTER, 1, true, true, true, true, true},
                          Case{TREE_MODE_FILTER, 2, false, true, true, true, true},
                          Case{TREE_MODE_ASSIGN, 0, false, false, false, false, false},
                          Case{TREE_MODE_ASSIGN, 1, true, true, false, false, true},
                          Case{TREE_MODE_ASSIGN, 2, false, true, false, false, true}}) {
        previewtest::settle(db.data);
        QSignalSpy filled(list, &UserDataList::listFilled);
        // The mode constants are command ids too, so the same value switches the mode here and
        // finds its toolbar button below.
        splitter->executeCommand(c.mode);
        if (c.mode == TREE_MODE_FILTER) {
            ASSERT_TRUE(filled.wait(5000)) << "Filter lists again";
        }
        // A fill may have selected the top row by itself, so the selection is built up from
        // nothing.
        list->clearSelection();
        for (int row = 0; row < c.selected; ++row)
            list->selectRow(row, false);
        // Brings the toolbar buttons up to date with the new selection before they are read below.
        splitter->updateCommandUI();
        const std::string at = std::to_string(c.mode) + "/" + std::to_string(c.selected);
        EXPECT_EQ(enabled(ListTreeSplitter::ID_EDIT), c.edit) << at;
        EXPECT_EQ(enabled(ListTreeSplitter::ID_DELETE), c.remove) << at;
        EXPECT_EQ(enabled(ListTreeSplitter::ID_ALL), c.all) << at;
        EXPECT_EQ(enabled(ListTreeSplitter::ID_NONE), c.all) << at;
        EXPECT_EQ(enabled(ListTreeSplitter::ID_RESET), c.reset) << at;
        EXPECT_TRUE(enabled(ListTreeSplitter::ID_NEW)) << at;
        EXPECT_EQ(splitter->getRightPane()->getTree()->isEnabled(), c.treeEnabled) << at;
        EXPECT_EQ(splitter->getLeftPane()->getToolBarAction(ListTreeSplitter::ID_EDIT)->isEnabled(), c.edit) << at;
        EXPECT_EQ(splitter->getLeftPane()->getToolBarAction(c.mode)->isChecked(), true) << at;
    }
}

TEST_F(PreviewCommandsTest, NewItemWithNoneOneOrSeveralForms)
{
    make();
    {
        // Several forms: the chooser opens with the common form of the checked categories.
        db.filterBy({L"Notes"});
        // Makes Note the common form of Notes, the one checked category, so the chooser should
        // start on it.
        db.addNote(L"n", L"Notes");
        QString preselected;
        ScriptedAnswerer answer({}, [&](QDialog* dialog) {
            auto* chooser = qobject_cast<EntityListDlg*>(dialog);
            if (chooser == nullptr)
                return;
            preselected = chooser->getList()->currentIndex().data().toString();
            // Return accepts the row the chooser opened with, so the new item's form proves the
            // preselection.
            QTest::keyClick(chooser->getList(), Qt::Key_Return);
        });
        const dataengine::Entity item = newItemFromTheToolBar();
        EXPECT_EQ(preselected, QStringLiteral("Note"));
        EXPECT_EQ(item.defid, db.note.defid);
        EXPECT_TRUE(item.isNew());
    }
    db.data.removeEntityDef(db.note.defid);
    {
        ScriptedAnswerer answer;
        const dataengine::Entity item = newItemFromTheToolBar();
        EXPECT_TRUE(answer.texts.isEmpty()) << "one form: no question";
        EXPECT_EQ(item.defid, db.contact.defid);
        // Name, Mail and Code.
        EXPECT_EQ(item.fields.size(), 3u);
    }
    db.data.removeEntityDef(db.contact.defid);
    {
        ScriptedAnswerer answer;
        // -1 is the form id of the empty item the helper returns when no form was opened.
        EXPECT_EQ(newItemFromTheToolBar().defid, -1) << "no form: no item";
        EXPECT_EQ(answer.texts, QStringList{"There are no forms defined for this database.\nPlease switch to the "
                                            "design mode and create a form first."});
    }
}

TEST_F(PreviewCommandsTest, DeleteAsksWithTheCountAndOnlyYesDeletes)
{
    std::vector<int> ids;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        ids.push_back(db.addContact(name, L"", 0, L"Clients"));
    make();
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        list->clearSelection();
        for (int row = 0; row < 3; ++row)
            list->selectRow(row, false);
        ScriptedAnswerer script({answer});
        splitter->executeCommand(ListTreeSplitter::ID_DELETE);
        EXPECT_EQ(script.texts, QStringList{"Do you want to delete 3 item(s)?"});
        // value(0) gives a default when no question came up, so the comparison fails instead of
        // reading past the end.
        EXPECT_EQ(script.buttons.value(0), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        for (int id : ids)
            EXPECT_TRUE(db.exists(id));
    }
    // The three rows of the last round are still selected, since Cancel changed nothing; Yes
    // deletes them and leaves one of the four.
    ScriptedAnswerer yes({QMessageBox::Yes});
    QSignalSpy filled(list, &UserDataList::listFilled);
    splitter->executeCommand(ListTreeSplitter::ID_DELETE);
    ASSERT_TRUE(filled.wait(5000));
    EXPECT_EQ(list->getRowCount(), 1);
    // With -1 the count is not tied to one form, so the remaining contact is counted.
    EXPECT_EQ(db.data.getSerializator().getUserDataSet().countByDefinition(-1), 1);
}

} // namespace
