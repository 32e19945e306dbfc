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
        ASSERT_TRUE(QTest::qWaitFor([&] { return splitter->getLeftPane()->isFormShown(); }, 3000));
        CatsTreeCtrl* tree = splitter->getRightPane()->getTree();
        tree->setFocus();
        tree->setCurrentItem(tree->getNodeByName("Home")->getRawNode());
        QTest::keyClick(tree, Qt::Key_Space);
    }
    // Answers the next message box with the button and gives its text.
    static QString answerNextBox(QMessageBox::StandardButton answer, const std::function<void()>& action)
    {
        QString text;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->button(answer)->click();
            }
        });
        action();
        return text;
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
        LRESULT mayClose = -1;
        const QString question = answerNextBox(c.answer, [&] {
            mayClose = sendMessage(splitter->handle(), WM_APP_QUERY_CLOSE_VIEW, 0, 0);
        });
        EXPECT_EQ(question, QStringLiteral("Do you want to save changes before exit?"));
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
    answerNextBox(QMessageBox::No, [&] { splitter->executeCommand(ListTreeSplitter::ID_RESET); });
    EXPECT_FALSE(splitter->getLeftPane()->isFormShown());
    EXPECT_EQ(db.item(itemId).cats_mask, db.mask(L"Clients"));
}

} // namespace
