#include "preview_mode/CatsTreeCtrl.h"
#include "preview_mode/CatsTreeNode.h"
#include "preview_mode/ItemTypesView.h"
#include "preview_mode/ListSearchView.h"
#include "preview_mode/ListTreeSplitter.h"
#include "preview_mode/TreeModes.h"
#include "preview_mode/UserDataList.h"

#include "dataengine/AppServices.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/WhenModal.h"

#include <QMessageBox>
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
        itemId = db.addContact(L"Ann", L"ann@example.org", 1, L"Clients");
        splitter = std::make_unique<ListTreeSplitter>(db.data, host);
        splitter->resize(900, 500);
        splitter->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(splitter.get()));
        previewtest::settle(db.data);
        QSignalSpy filled(splitter->getLeftPane()->getList(), &UserDataList::listFilled);
        splitter->getLeftPane()->refreshList(0);
        EXPECT_TRUE(filled.wait(5000));
    }
    ~OpenItemTest() override { splitter.reset(); }

    void openAndFileUnderHome()
    {
        postMessage(splitter->handle(), WM_APP_EDIT_ITEM, static_cast<WPARAM>(itemId), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return splitter->getLeftPane()->isFormShown(); }, 10000));
        CatsTreeCtrl* tree = splitter->getRightPane()->getTree();
        tree->setFocus();
        tree->setCurrentItem(tree->getNodeByName("Home")->getRawNode());
        QTest::keyClick(tree, Qt::Key_Space);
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
    for (const Case& c : {Case{QMessageBox::Cancel, true, false}, Case{QMessageBox::No, false, false},
                          Case{QMessageBox::Yes, false, true}}) {
        if (!splitter->getLeftPane()->isFormShown())
            openAndFileUnderHome();
        EXPECT_EQ(splitter->getRightPane()->getTreeMode(), TREE_MODE_ITEM);
        const auto question = fwktest::answerNextBox(c.answer);
        const LRESULT mayClose = sendMessage(splitter->handle(), WM_APP_QUERY_CLOSE_VIEW, 0, 0);
        EXPECT_EQ(question->text, QStringLiteral("Do you want to save changes before exit?"));
        EXPECT_EQ(mayClose, c.formStays ? 0 : 1) << c.answer;
        EXPECT_EQ(splitter->getLeftPane()->isFormShown(), c.formStays) << c.answer;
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
    EXPECT_EQ(db.item(itemId).cats_mask, db.mask(L"Clients"));
}

} // namespace
