/*
 * Renames a tree item through the in-place edit and checks how Enter, Escape and Tab act on it.
 * The delegate turns the edit's one end signal into Qt's commitData and closeEditor, so the view
 * itself stores the text and removes the editor. The tests type through startEdit() and then let
 * the event loop run, because the end request arrives by a later event.
 */
#include "zrgui/ZRInPlaceEdit.h"

#include "tests/support/GuiTestApp.h"

#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace zrgui;

// A tree whose label editor is the in-place edit, ending the edit as the edit asks.
class LabelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new ZRInPlaceEdit(parent);
        connect(edit, &ZRInPlaceEdit::endEditLabelNow, this, [this, edit](bool cancel) {
            // createEditor is const, so the captured this is const too, while the two signals
            // below can only be emitted on a non-const delegate.
            auto* self = const_cast<LabelDelegate*>(this);
            // The commit has to come before the close, while the view still knows the editor. A
            // cancel skips it, so the item keeps its old label.
            if (!cancel)
                emit self->commitData(edit);
            emit self->closeEditor(edit, QAbstractItemDelegate::NoHint);
        });
        return edit;
    }
    // The keys go to the edit itself.
    bool eventFilter(QObject*, QEvent*) override { return false; }
};

class ZRInPlaceEditTest : public fwktest::GuiTest {
protected:
    ZRInPlaceEditTest()
    {
        tree.setItemDelegate(new LabelDelegate(&tree));
        item = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Business")});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tree));
    }
    ZRInPlaceEdit* startEdit()
    {
        tree.editItem(item);
        auto* edit = tree.findChild<ZRInPlaceEdit*>();
        EXPECT_NE(edit, nullptr);
        // With all text selected, the typed word replaces "Business" instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Clients"));
        return edit;
    }

    QTreeWidget tree;
    QTreeWidgetItem* item = nullptr;
};

TEST_F(ZRInPlaceEditTest, EnterKeepsTheNewLabel)
{
    startEdit();
    QTest::keyClick(tree.findChild<ZRInPlaceEdit*>(), Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_EQ(item->text(0), QStringLiteral("Clients"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return tree.findChild<ZRInPlaceEdit*>() == nullptr; }));
}

TEST_F(ZRInPlaceEditTest, EscapeCancelsTheEdit)
{
    startEdit();
    QTest::keyClick(tree.findChild<ZRInPlaceEdit*>(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(item->text(0), QStringLiteral("Business"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return tree.findChild<ZRInPlaceEdit*>() == nullptr; }));
}

TEST_F(ZRInPlaceEditTest, TheRequestIsPostedAndTabStaysInTheEdit)
{
    ZRInPlaceEdit* edit = startEdit();
    QSignalSpy ends(edit, &ZRInPlaceEdit::endEditLabelNow);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Still zero straight after the key: the signal comes only once wait() runs the event loop.
    EXPECT_EQ(ends.count(), 0);
    ASSERT_TRUE(ends.wait(1000));
    EXPECT_EQ(ends.takeFirst().at(0).toBool(), true);
}

} // namespace
