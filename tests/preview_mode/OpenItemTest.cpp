/*
 * Drives an item form inside the splitter window: the question asked on closing a changed item,
 * the commands while the form is up, where typing and Tab go, and the caption of a new item. The
 * fixture stores one contact, Ann, and waits until the list is filled before a test starts. Tests
 * about unsaved changes file the item under Home in the category tree, then compare the window
 * with the stored item, which changes only on the answer Yes. The answer to a message box is
 * always set up before the step that raises it.
 */
#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/CatsTreeNode.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "dataengine/AppServices.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"
#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"
#include "dataview/TitleBar.h"
#include "zrgui/ZRRichEditCtrl.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/WhenModal.h"

#include <QMessageBox>
#include <QToolBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace preview_mode;
using namespace zrplatform;
using previewtest::PreviewTestDatabase;

class OpenItemTest : public fwktest::GuiTest {
protected:
    OpenItemTest() : db(0, 0)
    {
        previewtest::installDispatcher();
        dataengine::getSettings() = dataengine::AppSettings();
        db.filterBy({L"Clients", L"Home"});
        // Ann is filed under Clients only, so a Home category found later in the stored item can
        // come only from a saved form.
        itemId = db.addContact(L"Ann", L"ann@example.org", 1, L"Clients");
        splitter = std::make_unique<ListTreeSplitter>(db.data, host);
        splitter->resize(900, 500);
        splitter->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(splitter.get()));
        previewtest::settle(db.data);
        // The spy exists before the refresh starts. Its wait() counts only a signal that arrives
        // while it runs, so the list must finish filling from the event loop, after refreshList()
        // has returned.
        QSignalSpy filled(splitter->getLeftPane()->getList(), &UserDataList::listFilled);
        splitter->getLeftPane()->refreshList(0);
        EXPECT_TRUE(filled.wait(5000));
    }
    ~OpenItemTest() override { splitter.reset(); }

    // Opens Ann's item and leaves it with an unsaved change: Space on the Home node alters the
    // categories of the open item, not yet the stored one.
    void openAndFileUnderHome()
    {
        postMessage(splitter->handle(), WM_APP_EDIT_ITEM, static_cast<WPARAM>(itemId), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return splitter->getLeftPane()->isFormShown(); }, 10000));
        CatsTreeCtrl* tree = splitter->getRightPane()->getTree();
        tree->setFocus();
        tree->setCurrentItem(tree->getNodeByName("Home")->getRawNode());
        QTest::keyClick(tree, Qt::Key_Space);
    }

    ListSearchView& view() { return *splitter->getLeftPane(); }
    // The rich edit of the open item's field with that name.
    QWidget* fieldWindow(const wchar_t* name)
    {
        for (dataview::FieldCtrl* control : view().getForm()->getFieldControls())
            if (control->getField().name() == name)
                return control->getFocusWindow();
        return nullptr;
    }
    // A missing field, or one whose window is not a rich edit, gives "<no field>", so the
    // comparison fails with readable text and no null pointer is followed.
    QString fieldText(const wchar_t* name)
    {
        auto* edit = qobject_cast<zrgui::ZRRichEditCtrl*>(fieldWindow(name));
        return edit != nullptr ? edit->toPlainText() : QStringLiteral("<no field>");
    }
    // Keys as the user types them: to whatever has the focus.
    static void typeIntoFocus(const QString& text)
    {
        for (const QChar c : text) {
            // The focus is looked up again for each character, as a key may move it. If nothing
            // has the focus, the ASSERT leaves this helper only, and the test's later text check
            // fails.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // QApplication::focusWidget() is of use only while a window of the application is active, so
    // tests that type or check the focus call this first.
    bool activate()
    {
        splitter->activateWindow();
        return QTest::qWaitForWindowActive(splitter.get());
    }

    PreviewTestDatabase db;
    previewtest::RecordingHost host;
    std::unique_ptr<ListTreeSplitter> splitter;
    int itemId = -1;
};

TEST_F(OpenItemTest, ClosingAChangedItemAsksYesNoOrCancel)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool formStays;
        bool stored;
    };
    // The order matters. Cancel keeps the form and its change for the next round, No drops the
    // change, and Yes comes last because it stores Home, after which "not stored" could no longer
    // be checked.
    for (const Case& c : {Case{QMessageBox::Cancel, true, false}, Case{QMessageBox::No, false, false},
                          Case{QMessageBox::Yes, false, true}}) {
        // After Cancel the form is still open with its change; calling the helper again would
        // press Space on Home a second time.
        if (!splitter->getLeftPane()->isFormShown())
            openAndFileUnderHome();
        EXPECT_EQ(splitter->getRightPane()->getTreeMode(), TREE_MODE_ITEM);
        const auto question = fwktest::answerNextBox(c.answer);
        // The message is sent, not posted, so the call returns only when the question is answered.
        // The result is 0 when the view must stay and 1 when it may close.
        const LRESULT mayClose = sendMessage(splitter->handle(), WM_APP_QUERY_CLOSE_VIEW, 0, 0);
        EXPECT_EQ(question->text, QStringLiteral("Do you want to save changes before exit?"));
        EXPECT_EQ(mayClose, c.formStays ? 0 : 1) << c.answer;
        EXPECT_EQ(splitter->getLeftPane()->isFormShown(), c.formStays) << c.answer;
        // Reads the item afresh from the database and looks for Home alone, as its Clients
        // category is there in all three cases.
        EXPECT_EQ(db.item(itemId).cats_mask.intersects(db.mask(L"Home")), c.stored) << c.answer;
        if (!c.formStays) {
            EXPECT_EQ(splitter->getRightPane()->getTreeMode(), TREE_MODE_FILTER) << "the mode before the item";
        }
    }
}

TEST_F(OpenItemTest, CommandsWaitWhileTheFormIsShown)
{
    openAndFileUnderHome();
    splitter->executeCommand(ListTreeSplitter::ID_ASSIGN);
    EXPECT_EQ(splitter->getRightPane()->getTreeMode(), TREE_MODE_ITEM) << "Assign does nothing";
    splitter->executeCommand(ListTreeSplitter::ID_DELETE);
    EXPECT_TRUE(db.exists(itemId));
    CommandState reset;
    splitter->onUpdateCommand(ListTreeSplitter::ID_RESET, reset);
    EXPECT_TRUE(reset.enabled);
    // Reset closes the form like Exit; the answer No keeps the stored item as it was.
    const auto question = fwktest::answerNextBox(QMessageBox::No);
    splitter->executeCommand(ListTreeSplitter::ID_RESET);
    EXPECT_TRUE(question->shown);
    EXPECT_FALSE(splitter->getLeftPane()->isFormShown());
    // Compares the whole mask: Home was not added, and Clients was not lost either.
    EXPECT_EQ(db.item(itemId).cats_mask, db.mask(L"Clients"));
}

TEST_F(OpenItemTest, AnItemOpenedByDoubleClickTakesTheTypingInItsFirstFieldAndTabStaysInTheForm)
{
    ASSERT_TRUE(activate());
    UserDataList& list = *view().getList();
    // Ann is the only item, so row 0 is hers.
    const QRect row = list.visualRect(list.getModel()->index(0, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().isFormShown(); }, 10000));
    EXPECT_EQ(QApplication::focusWidget(), fieldWindow(L"Name"));
    // End puts the cursor behind "Ann", so that " Lee" is appended wherever the cursor stood when
    // the form opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    typeIntoFocus(QStringLiteral(" Lee"));
    EXPECT_EQ(fieldText(L"Name"), QStringLiteral("Ann Lee"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fieldWindow(L"Mail")) << "the next field, not the category tree";
}

TEST_F(OpenItemTest, ANewItemFromTheToolbarShowsItsOwnDatesAndTakesTheTyping)
{
    // One form, made long ago: New asks nothing and must not show the form's dates.
    db.data.removeEntityDef(db.note.defid);
    {
        const dataengine::DatabaseScope scope(*db.data.getConnection());
        SYSTEMTIME longAgo{};
        // The year 2001 serves as a marker: if the form's own date reached the caption, the check
        // for "2001" below would find it.
        longAgo.wYear = 2001, longAgo.wMonth = 2, longAgo.wDay = 3, longAgo.wHour = 4, longAgo.wMinute = 5;
        db.contact.setCreationDate(longAgo);
    }
    db.data.saveEntityDef(db.contact);
    ASSERT_TRUE(activate());
    QToolBar* toolBar = view().getListToolBar();
    QTest::mouseClick(toolBar->widgetForAction(view().getToolBarAction(ListTreeSplitter::ID_NEW)), Qt::LeftButton);
    // There is no wait here, unlike after the posted edit message: the form must be up by the time
    // the click returns.
    ASSERT_TRUE(view().isFormShown());

    const QString caption = view().getTitleBar()->text();
    const dataengine::DatabaseScope scope(*db.data.getConnection());
    const std::wstring mask = dataengine::getProperties()->getDateMask();
    // Formats today with the database's own date mask, so the check does not depend on one fixed
    // format. The caption is compared by its beginning, which leaves open what follows the date.
    const QString today = QString::fromStdWString(zrcommon::formatDateTime(mask, zrcommon::getCurrentTime()));
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Contact, created: ") + today)) << caption.toStdString();
    EXPECT_FALSE(caption.contains(QStringLiteral("2001"))) << caption.toStdString();
    // No field is clicked first, so the text arrives in Name only if the new form gave that field
    // the focus by itself.
    typeIntoFocus(QStringLiteral("Bo"));
    EXPECT_EQ(fieldText(L"Name"), QStringLiteral("Bo"));
}

} // namespace
