/*
 * Exercises a table whose cells are each run by a handler object, from values set in code to edits
 * made with real mouse and key events. The fixture puts a recording list in a dialog: column 0
 * usually holds plain text and column 1 the handler under test. A click opens a handler's editor
 * inside the viewport, and ending the edit sends the new text through onValueChange, where the
 * list notes it before the base class shows it. Values set by the owner and check box clicks leave
 * that record empty. Several commits and closings arrive by later events, so those tests wait for
 * them.
 */
#include "zrgui/listctrl/ZRCellCheckBox.h"
#include "zrgui/listctrl/ZRCellCheckComboBox.h"
#include "zrgui/listctrl/ZRCellCombo.h"
#include "zrgui/listctrl/ZRCellDlg.h"
#include "zrgui/listctrl/ZRCellEdit.h"
#include "zrgui/listctrl/ZRCellEditBtn.h"
#include "zrgui/listctrl/ZRCellLabel.h"
#include "zrgui/listctrl/ZRListButton.h"
#include "zrgui/listctrl/ZRListCheckBox.h"
#include "zrgui/listctrl/ZRListCheckComboBoxCtrl.h"
#include "zrgui/listctrl/ZRListComboCtrl.h"
#include "zrgui/listctrl/ZRListCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"
#include "zrgui/listctrl/ZRListEditWithButtonCtrl.h"

#include "zrgui/CellData.h"

#include "tests/support/ColumnBorderDrag.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/WhenModal.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zrlistctrl;

struct Change {
    QString text;
    int row;
    int column;
};

// A list as owners derive it: records what reaches onValueChange, then shows it.
class RecordingList : public ZRListCtrl {
public:
    using ZRListCtrl::ZRListCtrl;
    using ZRListCtrl::getRowIndex;

    std::vector<Change> changes;

protected:
    // The base call is what puts the text into the cell, so an override that leaves it out would
    // record the change but not show it.
    void onValueChange(const QString& text, int row, int column) override
    {
        changes.push_back({text, row, column});
        ZRListCtrl::onValueChange(text, row, column);
    }
};

// A dialog whose value is a QString; the test decides how it ends.
class TextDlg : public ZRCellDlg {
public:
    // Hands out the address of the member, so the pointer holds only as long as the dialog does.
    // The casts from void* check nothing: both sides must agree on QString.
    void* getValue() override { return &m_Edited; }
    void setValue(void* value) override { m_Edited = *static_cast<QString*>(value); }

    QString m_Edited;
};

// Keeps the dialog's text as its value.
class TextBtnCell : public ZRCellEditBtn {
public:
    using ZRCellEditBtn::ZRCellEditBtn;

    // The base class goes first, since getEditor() is needed right after it. The button is given
    // the address of a member, not of a local, so the pointer is still good after create()
    // returns.
    void create(ZRListCtrl* list, const QRect& rect, int row, int column) override
    {
        ZRCellEditBtn::create(list, rect, row, column);
        m_Value = getValueStr();
        getEditor()->setButtonValue(&m_Value);
    }
    // The qualified call goes straight to the base cell's setValue and passes by any override in
    // the classes between.
    void OnDialogFinished(void* value) override { ZRCell::setValue(*static_cast<QString*>(value)); }

    QString m_Value;
};

class ListCtrl : public fwktest::GuiTest {
protected:
    // The window owns the list through its layout and parent, so the list goes when the fixture's
    // window does. Tests may rely on the widths of 100 and 160 set here.
    void SetUp() override
    {
        window.resize(320, 240);
        auto* layout = new QVBoxLayout(&window);
        list = new RecordingList(&window);
        layout->addWidget(list);
        list->insertColumn(0, QStringLiteral("Name"), 100);
        list->insertColumn(1, QStringLiteral("Value"), 160);
    }

    // Editors end when they lose the focus, so clicks and keys mean something only once the window
    // is active.
    void show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The text in column 0 brings the row into being under its identifier; the handler is then
    // attached to column 1 of that row. Callers pass a new cell and do not delete it.
    void addRow(int id, const QString& name, ZRCell* cell)
    {
        list->addValue(name, id, 0);
        list->addCellHandler(id, 1, cell);
    }

    // Takes the position of the row, not its identifier, and answers in viewport coordinates,
    // which is why click() sends its event to the viewport.
    QPoint cellCentre(int rowIndex, int column) const
    {
        return list->visualRect(list->model()->index(rowIndex, column)).center();
    }

    void click(int rowIndex, int column)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(rowIndex, column));
    }

    // Reads the display text from the model, which can differ from getValueStr(): a combo shows
    // "Cherry" while its string value is empty.
    QString shown(int rowIndex, int column) const { return list->model()->index(rowIndex, column).data().toString(); }

    QRect cellRect(int rowIndex, int column) const { return list->visualRect(list->model()->index(rowIndex, column)); }
    // The check box windows, in row order.
    QList<ZRListCheckBox*> boxes() const { return list->viewport()->findChildren<ZRListCheckBox*>(); }
    void clickBox(int rowIndex) { QTest::mouseClick(boxes().at(rowIndex), Qt::LeftButton); }

    // A closed editor may wait for its deletion; it is hidden at once.
    template <class Editor>
    Editor* openEditor() const
    {
        for (Editor* editor : list->viewport()->findChildren<Editor*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    QDialog window;
    RecordingList* list = nullptr;
};

TEST_F(ListCtrl, EmptyListHasNoRowsAndOnlyItsHeaderHeight)
{
    ZRListCtrl empty;
    EXPECT_EQ(empty.getColumnCount(), 0);
    empty.insertColumn(0, QStringLiteral("A"), 50);
    EXPECT_EQ(empty.getRowCount(), 0);
    EXPECT_EQ(empty.getTotalHeight(), empty.horizontalHeader()->sizeHint().height());
    // An identifier that is not in the list yields the row count, here 0, and not -1.
    EXPECT_EQ(list->getRowIndex(0), 0);
}

TEST_F(ListCtrl, RowsAreNamedByTheirIdentifiers)
{
    for (int id : {0, 1, 2})
        list->addValue(QStringLiteral("label %1").arg(id), id, 0);
    EXPECT_EQ(list->getRowCount(), 3);
    EXPECT_EQ(list->getValueStr(1, 0), QStringLiteral("label 1"));
    EXPECT_EQ(list->getRawValueStr(1, 0), QStringLiteral("label 1"));
    EXPECT_EQ(list->getRawValueStr(1, 1), QString()); // no handler
    // Again the row count for an unknown identifier: three rows, so 3, one past the last valid
    // index.
    EXPECT_EQ(list->getRowIndex(7), 3);
    EXPECT_EQ(list->getTotalHeight(),
              list->horizontalHeader()->sizeHint().height() + list->rowHeight(0) * 3);

    // -1 stands for a row without a number, and equally for a row that does not exist, as the last
    // check shows.
    EXPECT_EQ(list->getRowInteger(1), -1);
    list->setRowInteger(1, 42);
    EXPECT_EQ(list->getRowInteger(1), 42);
    list->setRowInteger(9, 5); // no such row: nothing kept
    EXPECT_EQ(list->getRowInteger(9), -1);
}

TEST_F(ListCtrl, EachCellKindKeepsItsValueAndShowsItsText)
{
    auto* combo = new ZRCellCombo;
    combo->addComboValue(1, QStringLiteral("Apple"));
    combo->addComboValue(3, QStringLiteral("Cherry"));
    // The number 3 is already taken, so this text is dropped and 3 goes on showing "Cherry".
    combo->addComboValue(3, QStringLiteral("Ignored"));
    auto* checkCombo = new ZRCellCheckComboBox;
    checkCombo->addComboValue(1, QStringLiteral("Red"));
    checkCombo->addComboValue(2, QStringLiteral("Green"));
    checkCombo->addComboValue(3, QStringLiteral("Blue"));
    addRow(0, QStringLiteral("Label"), new ZRCellLabel);
    addRow(1, QStringLiteral("Edit"), new ZRCellEdit);
    addRow(2, QStringLiteral("Combo"), combo);
    addRow(3, QStringLiteral("Check combo"), checkCombo);
    addRow(4, QStringLiteral("Check box"), new ZRCellCheckBox);
    addRow(5, QStringLiteral("Button"), new ZRCellEditBtn(true));

    // The text follows the order of this list, not of the choices: 3 then 1 gives "Blue, Red". 7
    // has no choice and adds no text, yet getValues() still returns it.
    const QList<int> colours{3, 1, 7};
    struct Case {
        int row;
        std::function<void()> set;
        QString shown;
        QString valueStr;
        int valueInt;
    };
    // The cases run in order and build on each other. The number 5 set on the edit blanks the
    // shown text but leaves "typed" from the case before as its value. For the combo, the string
    // "3" is read as a number and finds "Cherry", 2 is kept although it has no text, and "x" or an
    // empty string becomes -1. The check box turns 7 into 1.
    const Case cases[] = {
        {0, [&] { list->setValue(QStringLiteral("fixed"), 0, 1); }, "fixed", "fixed", 0},
        {1, [&] { list->setValue(QStringLiteral("typed"), 1, 1); }, "typed", "typed", 0},
        {1, [&] { list->setValue(5, 1, 1); }, "", "typed", 0},
        {2, [&] { list->setValue(QStringLiteral("3"), 2, 1); }, "Cherry", "", 3},
        {2, [&] { list->setValue(1, 2, 1); }, "Apple", "", 1},
        {2, [&] { list->setValue(2, 2, 1); }, "", "", 2},
        {2, [&] { list->setValue(QStringLiteral("x"), 2, 1); }, "", "", -1},
        {2, [&] { list->setValue(QString(), 2, 1); }, "", "", -1},
        {3, [&] { list->setValue(static_cast<const void*>(&colours), 3, 1); }, "Blue, Red", "", 0},
        {3, [&] { list->setValue(QStringLiteral("ignored"), 3, 1); }, "Blue, Red", "", 0},
        {4, [&] { list->setValue(7, 4, 1); }, "", "1", 1},
        {4, [&] { list->setValue(0, 4, 1); }, "", "0", 0},
        {5, [&] { list->setValue(QStringLiteral("a.png"), 5, 1); }, "a.png", "a.png", 0},
    };
    for (const Case& c : cases) {
        c.set();
        // Adds the row to a failure message, as the checks below are the same lines for every
        // case.
        SCOPED_TRACE(c.row);
        EXPECT_EQ(shown(c.row, 1), c.shown);
        EXPECT_EQ(list->getValueStr(c.row, 1), c.valueStr);
        EXPECT_EQ(list->getRawValueStr(c.row, 1), c.valueStr);
        EXPECT_EQ(list->getValueInt(c.row, 1), c.valueInt);
    }
    EXPECT_EQ(checkCombo->getValues(), colours);
    // Only edits by the user are reported; setValue() from code never goes through onValueChange.
    EXPECT_TRUE(list->changes.empty());
}

// A value of 20,000 characters is measured as its first 4,096, as a cell of them; its editor holds the whole value.
TEST_F(ListCtrl, AHugeValueIsMeasuredAsItsFirstCharactersAndEditedWhole)
{
    const QString huge = QString::fromStdWString(fwktest::repeatedText(L"a long value ", 20000));
    const QString cut = huge.left(static_cast<qsizetype>(zrgui::MAX_CELL_CHARACTERS));
    addRow(0, QStringLiteral("Huge"), new ZRCellEdit);
    addRow(1, QStringLiteral("Cut"), new ZRCellEdit);
    list->setValue(huge, 0, 1);
    list->setValue(cut, 1, 1);
    show();
    const QStyleOptionViewItem option;
    // The two rows differ only past the cut, so equal size hints show that the rest of the long
    // value is not measured.
    EXPECT_EQ(list->itemDelegate()->sizeHint(option, list->model()->index(0, 1)),
              list->itemDelegate()->sizeHint(option, list->model()->index(1, 1)));
    click(0, 1);
    auto* editor = openEditor<ZRListEditCtrl>();
    ASSERT_NE(editor, nullptr);
    // Compared inside EXPECT_TRUE so that a failure prints the length and not 20,000 characters.
    EXPECT_TRUE(editor->text() == huge) << editor->text().size();
    // Moves the cursor behind the last character and drops any selection, so that the "!" is added
    // and does not replace the text.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("!"));
    click(1, 0);
    ASSERT_EQ(list->changes.size(), 1u);
    EXPECT_TRUE(list->changes[0].text == huge + QStringLiteral("!")) << list->changes[0].text.size();
    EXPECT_TRUE(list->getValueStr(0, 1) == huge + QStringLiteral("!"));
}

TEST_F(ListCtrl, EditorCommitReachesTheOwnerWithTheRowIdentifier)
{
    for (int id : {0, 1, 2})
        addRow(id, QStringLiteral("row %1").arg(id), new ZRCellEdit);
    list->setValue(QStringLiteral("old"), 2, 1);
    show();
    click(2, 1);
    auto* editor = openEditor<ZRListEditCtrl>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("old"));
    // The editor is 4 pixels higher than the cell it covers.
    EXPECT_EQ(editor->height(), list->visualRect(list->model()->index(2, 1)).height() + 4);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("new"));
    // A click elsewhere takes the focus: the edit commits once.
    click(0, 0);
    ASSERT_EQ(list->changes.size(), 1u);
    EXPECT_EQ(list->changes[0].text, QStringLiteral("new"));
    EXPECT_EQ(list->changes[0].row, 2);
    EXPECT_EQ(list->changes[0].column, 1);
    EXPECT_EQ(shown(2, 1), QStringLiteral("new"));
    EXPECT_EQ(list->getValueStr(2, 1), QStringLiteral("new"));
}

TEST_F(ListCtrl, EnterCommitsWithoutPressingTheDialogsDefaultAndEscapeRestores)
{
    addRow(0, QStringLiteral("Name"), new ZRCellEdit);
    list->setValue(QStringLiteral("Notes"), 0, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    // A default button makes an Enter that slips past the editor visible: the dialog would be
    // accepted and closed.
    ok->setDefault(true);
    window.layout()->addWidget(ok);
    bool accepted = false;
    QObject::connect(&window, &QDialog::accepted, [&] { accepted = true; });
    show();

    click(0, 1);
    auto* editor = openEditor<ZRListEditCtrl>();
    ASSERT_NE(editor, nullptr);
    // End and Backspace turn "Notes" into "Note", so Escape has a real change to throw away.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(list->changes.empty());
    EXPECT_EQ(shown(0, 1), QStringLiteral("Notes"));
    EXPECT_TRUE(window.isVisible());

    click(0, 1);
    // Looked up again, because the first editor ended with Escape and its pointer may no longer be
    // valid.
    editor = openEditor<ZRListEditCtrl>();
    ASSERT_NE(editor, nullptr);
    // Delete removes a character, Enter ends the edit: neither reaches the dialog.
    QTest::keyClick(editor, Qt::Key_Home);
    // From the start of the text, Delete takes the "N" and leaves "otes", the text expected in the
    // change.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(list->changes.size(), 1u);
    EXPECT_EQ(list->changes[0].text, QStringLiteral("otes"));
    // After Enter the focus goes back to the list, so the keyboard stays in it.
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListCtrl, ComboOpensWithNoChoiceForAnUnknownValueAndCommitsMinusOne)
{
    auto* combo = new ZRCellCombo;
    combo->addComboValue(1, QStringLiteral("Apple"));
    combo->addComboValue(3, QStringLiteral("Cherry"));
    addRow(0, QStringLiteral("Fruit"), combo);
    // 2 lies between the two choices but is neither of them, so the editor has nothing to select.
    list->setValue(2, 0, 1);
    show();
    click(0, 1);
    auto* editor = openEditor<ZRListComboCtrl>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 2);
    EXPECT_EQ(editor->currentIndex(), -1);
    EXPECT_TRUE(editor->view()->isVisible());
    // Closing the list without a choice still ends the edit with a commit. The commit arrives
    // later, hence the wait, and it replaces the stored 2 with -1.
    editor->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->changes.size() == 1u; }));
    EXPECT_EQ(list->changes[0].text, QStringLiteral("-1"));
    EXPECT_EQ(shown(0, 1), QString());
    EXPECT_EQ(list->getValueInt(0, 1), -1);

    // Chosen in the open list: the choice is committed, not the value before it.
    click(0, 1);
    editor = openEditor<ZRListComboCtrl>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->view()->isVisible(); }));
    // Item 1 is "Cherry", whose number is 3. The change carries that number as text, while the
    // cell shows the name.
    const QRect item = editor->view()->visualRect(editor->model()->index(1, 0));
    QTest::mouseClick(editor->view()->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->changes.size() == 2u; }));
    EXPECT_EQ(list->changes[1].text, QStringLiteral("3"));
    EXPECT_EQ(shown(0, 1), QStringLiteral("Cherry"));
}

TEST_F(ListCtrl, CheckComboReportsCheckedChoicesInItemOrder)
{
    auto* cell = new ZRCellCheckComboBox;
    cell->addComboValue(1, QStringLiteral("Red"));
    cell->addComboValue(2, QStringLiteral("Green"));
    cell->addComboValue(3, QStringLiteral("Blue"));
    addRow(0, QStringLiteral("Colours"), cell);
    // Set as 3 then 1, the cell shows "Blue, Red". Once the editor has committed, the values are
    // rebuilt in item order as 1, 2, 3 and the text follows.
    const QList<int> checked{3, 1};
    list->setValue(static_cast<const void*>(&checked), 0, 1);
    EXPECT_EQ(shown(0, 1), QStringLiteral("Blue, Red"));
    show();
    click(0, 1);
    auto* editor = openEditor<ZRListCheckComboBoxCtrl>();
    ASSERT_NE(editor, nullptr);
    // GetCheck takes the position in the list, not the choice's number: position 0 is Red with
    // number 1.
    EXPECT_EQ(editor->GetCheck(0), 1);
    EXPECT_EQ(editor->GetCheck(1), 0);
    EXPECT_EQ(editor->GetCheck(2), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->view()->isVisible(); }));
    const QRect green = editor->view()->visualRect(editor->model()->index(1, 0));
    QTest::mouseClick(editor->view()->viewport(), Qt::LeftButton, {}, green.center());
    EXPECT_TRUE(editor->view()->isVisible()); // a check leaves the list open
    editor->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->changes.size() == 1u; }));
    EXPECT_EQ(list->changes[0].text, QStringLiteral("Red, Green, Blue"));
    EXPECT_EQ(cell->getValues(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(shown(0, 1), QStringLiteral("Red, Green, Blue"));
}

TEST_F(ListCtrl, EscapeInTheOpenCheckComboKeepsTheValue)
{
    auto* cell = new ZRCellCheckComboBox;
    cell->addComboValue(1, QStringLiteral("Red"));
    cell->addComboValue(2, QStringLiteral("Green"));
    addRow(0, QStringLiteral("Colours"), cell);
    show();
    click(0, 1);
    auto* editor = openEditor<ZRListCheckComboBoxCtrl>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->view()->isVisible(); }));
    const QRect red = editor->view()->visualRect(editor->model()->index(0, 0));
    // Red is checked first so that Escape has something to discard; without it, an empty result
    // would prove nothing.
    QTest::mouseClick(editor->view()->viewport(), Qt::LeftButton, {}, red.center());
    QTest::keyClick(editor->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor<ZRListCheckComboBoxCtrl>() == nullptr; }));
    EXPECT_TRUE(list->changes.empty());
    EXPECT_TRUE(cell->getValues().isEmpty());
}

TEST_F(ListCtrl, CheckBoxSitsCentredAndHidesWhenNarrowerThanHigh)
{
    struct Case {
        QRect cell;
        QRect box;
    };
    // The box is a square with the cell's height as its side. For a cell 40 wide and 16 high
    // starting at 100, the left edge is 100 + (40 - 16) / 2 = 112. At 16 by 16 it just fits; at 15
    // wide it becomes an empty rectangle.
    const Case cases[] = {
        {QRect(100, 20, 40, 16), QRect(112, 20, 16, 16)},
        {QRect(0, 0, 16, 16), QRect(0, 0, 16, 16)},
        {QRect(0, 0, 15, 16), QRect()},
        {QRect(), QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRCellCheckBox::boxRect(c.cell), c.box) << c.cell.width() << "x" << c.cell.height();
}

TEST_F(ListCtrl, CheckBoxClickTogglesWithoutTellingTheOwnerUnlessDisabled)
{
    addRow(0, QStringLiteral("Required"), new ZRCellCheckBox);
    addRow(1, QStringLiteral("Unique"), new ZRCellCheckBox);
    list->setValue(1, 1, 1);
    list->enable(1, 1, false);
    show();
    ASSERT_EQ(boxes().size(), 2);
    // The boxes are children of the viewport, so their geometry and the cell rectangle share the
    // same coordinates.
    EXPECT_EQ(boxes()[0]->geometry(), ZRCellCheckBox::boxRect(cellRect(0, 1)));
    EXPECT_TRUE(boxes()[1]->isChecked());
    clickBox(0);
    EXPECT_EQ(list->getValueStr(0, 1), QStringLiteral("1"));
    EXPECT_EQ(list->getValueInt(0, 1), 1);
    EXPECT_TRUE(boxes()[0]->isChecked());
    fwktest::grabWidget(*list, QStringLiteral("listctrl_checkboxes"));
    clickBox(0);
    EXPECT_EQ(list->getValueStr(0, 1), QStringLiteral("0"));
    EXPECT_FALSE(boxes()[0]->isChecked());
    // Row 1 was set to 1 before it was disabled, so a click that got through would show as 0.
    clickBox(1);
    EXPECT_EQ(list->getValueInt(1, 1), 1) << "a disabled cell keeps its value";
    EXPECT_TRUE(boxes()[1]->isChecked());
    list->setValue(1, 0, 1);
    EXPECT_TRUE(boxes()[0]->isChecked()) << "a value set by the owner shows";
    EXPECT_TRUE(list->changes.empty());
}

TEST_F(ListCtrl, AlwaysOpenCheckBoxesFollowTheirColumnAndHideWhileNotWhollyVisible)
{
    // Check boxes in column 0, labels in column 1; more rows than the list shows.
    for (int id = 0; id < 20; ++id) {
        // Built by hand and not with addRow(), because here the handler sits in column 0 and the
        // text in column 1.
        list->addValue(QStringLiteral("row %1").arg(id), id, 1);
        list->addCellHandler(id, 0, new ZRCellCheckBox);
    }
    show();
    ASSERT_EQ(boxes().size(), 20);
    // Compares the boxes of rows that lie wholly inside the viewport and stops at the first one
    // out of place. Other rows are passed over here; the row cut off at the edge has its own check
    // below.
    const auto placedInTheirCells = [&] {
        for (int row = 0; row < 20; ++row) {
            const QRect cell = cellRect(row, 0);
            const bool whole = list->viewport()->rect().contains(cell);
            const QRect expected = whole ? ZRCellCheckBox::boxRect(cell) : QRect();
            if (whole && boxes()[row]->geometry() != expected)
                return false;
        }
        return true;
    };

    // The border of column 0 dragged from 100 to 160 pixels: its boxes move into the wider cells.
    fwktest::dragColumnBorder(*list->horizontalHeader(), 0, 60);
    ASSERT_EQ(list->columnWidth(0), 160);
    EXPECT_EQ(boxes()[0]->geometry(), ZRCellCheckBox::boxRect(cellRect(0, 0)));
    // In the old width of 100 a centred box starts left of 50, so a left edge beyond 60 can only
    // come from the new width.
    EXPECT_GT(boxes()[0]->geometry().left(), 60) << "centred in the wider column";
    EXPECT_TRUE(placedInTheirCells());

    // Scrolled down with the wheel: the boxes go with their rows; a row cut off at the bottom shows none.
    const QPoint inside = list->viewport()->rect().center();
    // A vertical angle of -120 is one wheel notch downwards. sendEvent() delivers it at once, so
    // the scroll bar can be checked on the next line.
    QWheelEvent wheel(inside, list->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    ASSERT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(placedInTheirCells());
    // Looks for a row that touches the viewport without fitting in it. The last match wins, so a
    // row cut at the bottom is taken over one cut at the top.
    int cutOff = -1;
    for (int row = 0; row < 20; ++row) {
        const QRect cell = cellRect(row, 0);
        if (cell.intersects(list->viewport()->rect()) && !list->viewport()->rect().contains(cell))
            cutOff = row;
    }
    ASSERT_GE(cutOff, 0) << "the list shows a row only in part";
    EXPECT_TRUE(boxes()[cutOff]->geometry().isEmpty());
    fwktest::grabWidget(*list, QStringLiteral("listctrl_checkboxes_scrolled"));
}

TEST_F(ListCtrl, DisabledCellIsGreyAndOpensNoEditor)
{
    addRow(0, QStringLiteral("Name"), new ZRCellEdit);
    list->setValue(QStringLiteral("MMMMMMMM"), 0, 1);
    list->enable(0, 1, false);
    show();
    click(0, 1);
    EXPECT_EQ(openEditor<ZRListEditCtrl>(), nullptr);
    const QImage grey = fwktest::grabWidget(*list, QStringLiteral("listctrl_disabled"));
    // visualRect() answers in viewport coordinates, but the picture is of the whole list, header
    // included, so the rectangle is moved by the viewport's position.
    const QRect textRect = list->visualRect(list->model()->index(0, 1)).translated(list->viewport()->pos());
    // Finds the lowest grey level in the cell, where 0 is black and 255 white. The darkest pixel
    // belongs to the letters, so it tells grey text from black whatever the background covers.
    auto darkest = [&](const QImage& image) {
        int low = 255;
        for (int y = textRect.top(); y <= textRect.bottom(); ++y)
            for (int x = textRect.left(); x <= textRect.right(); ++x)
                low = std::min(low, qGray(image.pixel(x, y)));
        return low;
    };
    // 0x64 is 100, so no pixel may be darker than 92. The enabled text below must reach under
    // 0x30, which is 48, so the two ranges cannot overlap.
    EXPECT_GE(darkest(grey), 0x64 - 8);

    list->enableAll(true);
    // The earlier click may have left the cell selected, and the selection's colours would change
    // what is measured.
    list->clearSelection();
    const QImage black = fwktest::grabWidget(*list, QStringLiteral("listctrl_enabled"));
    EXPECT_LT(darkest(black), 0x30);
    click(0, 1);
    EXPECT_NE(openEditor<ZRListEditCtrl>(), nullptr);
}

TEST_F(ListCtrl, EditWithButtonStaysOpenThroughItsDialog)
{
    TextDlg dialog;
    // With true the text part is read-only and the value can change only through the dialog; the
    // test further down passes false and types into it.
    auto* cell = new TextBtnCell(true);
    cell->SetCellDlg(&dialog);
    addRow(0, QStringLiteral("Picture"), cell);
    list->setValue(QStringLiteral("old.png"), 0, 1);
    show();

    click(0, 1);
    auto* pair = openEditor<ZRListEditWithButtonCtrl>();
    ASSERT_NE(pair, nullptr);
    auto* text = pair->findChild<ZRListEditCtrl*>();
    auto* button = pair->findChild<ZRListButton*>();
    EXPECT_TRUE(text->isReadOnly());
    QTest::keyClicks(text, QStringLiteral("typed"));
    EXPECT_EQ(text->text(), QStringLiteral("old.png"));
    fwktest::grabWidget(*list, QStringLiteral("listctrl_editbutton"));

    // Focus to the button keeps the editor; the cancelled dialog closes it with the unchanged text.
    button->setFocus(Qt::TabFocusReason);
    // Lets any queued reaction to the focus change run first, as an editor that closed over it
    // would otherwise still look open.
    QCoreApplication::processEvents();
    EXPECT_EQ(openEditor<ZRListEditWithButtonCtrl>(), pair);
    // Set up before the click, so that the answer is waiting when the dialog opens.
    fwktest::whenModal<QDialog>([](QDialog* modal) { modal->reject(); });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->changes.size() == 1u; }));
    // A cancelled dialog still reports one change, carrying the text as it was.
    EXPECT_EQ(list->changes[0].text, QStringLiteral("old.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor<ZRListEditWithButtonCtrl>() == nullptr; }));

    // Accepted: the dialog's value becomes the cell's.
    click(0, 1);
    pair = openEditor<ZRListEditWithButtonCtrl>();
    ASSERT_NE(pair, nullptr);
    fwktest::whenModal<QDialog>([&dialog](QDialog* modal) {
        // The new text must be in place before accept(), because the cell takes the dialog's value
        // when the dialog ends.
        dialog.m_Edited = QStringLiteral("new.png");
        modal->accept();
    });
    QTest::mouseClick(pair->findChild<ZRListButton*>(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->changes.size() == 2u; }));
    EXPECT_EQ(list->changes[1].text, QStringLiteral("new.png"));
    EXPECT_EQ(shown(0, 1), QStringLiteral("new.png"));
}

TEST_F(ListCtrl, EditableEditWithButtonKeepsTheTypedText)
{
    addRow(0, QStringLiteral("Path"), new ZRCellEditBtn(false));
    show();
    click(0, 1);
    auto* text = openEditor<ZRListEditWithButtonCtrl>()->findChild<ZRListEditCtrl*>();
    QTest::keyClicks(text, QStringLiteral("typed"));
    // The click on the other cell moves the focus out of the edit and button pair, and that is
    // what commits the typed text.
    click(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->changes.size() == 1u; }));
    EXPECT_EQ(list->changes[0].text, QStringLiteral("typed"));
    EXPECT_EQ(list->getValueStr(0, 1), QStringLiteral("typed"));
}

TEST_F(ListCtrl, ValuesSetAfterAnEditorClosedAndSecondHandlersAreSafe)
{
    auto* cell = new ZRCellCheckComboBox;
    cell->addComboValue(1, QStringLiteral("Red"));
    addRow(0, QStringLiteral("Colours"), cell);
    addRow(1, QStringLiteral("Name"), new ZRCellEdit);
    // A second handler for an occupied cell is dropped; the first stays.
    list->addCellHandler(1, 1, new ZRCellCombo);
    // The string tells the two handlers apart: a combo would read "kept" as -1 and give back an
    // empty string.
    list->setValue(QStringLiteral("kept"), 1, 1);
    EXPECT_EQ(list->getValueStr(1, 1), QStringLiteral("kept"));
    show();
    click(0, 1);
    auto* editor = openEditor<ZRListCheckComboBoxCtrl>();
    ASSERT_NE(editor, nullptr);
    editor->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor<ZRListCheckComboBoxCtrl>() == nullptr; }));
    const QList<int> red{1};
    list->setValue(static_cast<const void*>(&red), 0, 1);
    // The cell outlives its editor, so these calls arrive when there is no open editor to update
    // and must work on the cell alone.
    cell->selectAll(true);
    cell->setCheck(1, true);
    EXPECT_EQ(shown(0, 1), QStringLiteral("Red"));
}

TEST_F(ListCtrl, ListClosedWithAnEditorOpen)
{
    addRow(0, QStringLiteral("Name"), new ZRCellEdit);
    show();
    click(0, 1);
    ASSERT_NE(openEditor<ZRListEditCtrl>(), nullptr);
    // The editor is a child of the viewport and goes down with the list in mid-edit. Deleting the
    // list also takes it out of the window, so the window does not delete it a second time.
    // Getting through this line is the whole check.
    delete list;
    list = nullptr;
}

} // namespace
