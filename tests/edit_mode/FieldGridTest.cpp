// The field property grid and its view over a database with stored items: which rows a field of each kind
// may edit, several fields at once, when Required and Unique may be switched on, and edits reaching the
// pending change and the design splitter.
#include "dataview/FieldChangeSource.h"
#include "edit_mode/FieldListCtrl.h"
#include "edit_mode/FieldView.h"
#include "edit_mode/ValuesCollectionDlg.h"

#include "dataengine/FieldTypes.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "tests/edit_mode/DesignTestSupport.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRTitleBarCtrl.h"
#include "zrgui/listctrl/ZRCell.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace dataengine;
using edit_mode::FieldListCtrl;
using edit_mode::FieldView;
using zrplatform::LPARAM;
using zrplatform::LRESULT;
using zrplatform::UINT;
using zrplatform::WPARAM;

// The design splitter's stand-in: the window above the field view, recording what the grid tells it.
class SplitterSpy : public QWidget, public zrplatform::MessageWindow {
public:
    // Keeps the sender carried in wParam for field property changes and drops other messages, yet
    // answers 1 to each of them.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == zrplatform::WM_APP_FIELD_PROPERTIES_CHANGED)
            senders.push_back(wParam);
        return 1;
    }
    // One entry per message, in order of arrival. The list is not cleared between steps of a test,
    // so its size counts everything since the fixture was built.
    std::vector<WPARAM> senders;
};

// Takes the representation before the value type, while the Field constructor takes them the other
// way round. Both are plain ints, so a swap would compile without complaint.
Field makeField(int orderId, const std::wstring& name, int rep, int type, int style = 0)
{
    Field field(orderId, name, type, rep, style, zrplatform::RECT{10, 10, 110, 30});
    return field;
}

// Each test gets its own database, splitter and view. The splitter is declared after the database
// and so is destroyed first, and the view, made with the splitter as its parent, is not deleted by
// hand.
class FieldGrid : public fwktest::GuiTest {
protected:
    FieldGrid()
    {
        // Done before the view is built; the tests later compare cells with the names looked up by
        // representation, value type and alignment.
        initFieldTypeNames();
        view = new FieldView(db.data, &splitter);
        splitter.resize(260, 320);
        view->resize(240, 300);
    }
    FieldListCtrl& grid() { return *view->getGrid(); }
    // Column 1 holds the values and column 0 the row names, here and in the helpers below.
    bool enabled(int row) { return grid().getCellHandler(row, 1)->isEnabled(); }
    QString shown(int row) { return grid().model()->index(row, 1).data().toString(); }
    // The enabled value rows, by name.
    QStringList enabledRows()
    {
        QStringList rows;
        // Rows are visited from top to bottom, so an expected list must name them in grid order,
        // not just contain the same names.
        for (int row = 0; row < grid().getRowCount(); ++row)
            if (enabled(row))
                rows << grid().model()->index(row, 0).data().toString();
        return rows;
    }
    // Shows a selection of one field. The form as it is now and the form as it was loaded are
    // passed separately, because the grid's permissions can depend on the difference.
    void showOne(const Field& field, const Entity& current, const Entity& loaded)
    {
        view->showSelection({field}, current, loaded);
    }
    // The id -1 marks a form that was never stored, so no stored items can stand in the way of
    // Required and Unique.
    Entity newForm() const
    {
        Entity form(L"New");
        form.defid = -1;
        return form;
    }

    // Windows need the dispatcher before they are made.
    const bool dispatcher = (designtest::useMessageDispatcher(), true);
    previewtest::PreviewTestDatabase db;
    SplitterSpy splitter;
    FieldView* view = nullptr;
};

TEST_F(FieldGrid, EachRepresentationEnablesItsRows)
{
    struct Case {
        int rep;
        int type;
        QStringList rows;
    };
    const QString name = QStringLiteral("Name"), valueType = QStringLiteral("Value type"),
                  description = QStringLiteral("Description"), required = QStringLiteral("Required"),
                  unique = QStringLiteral("Unique"), values = QStringLiteral("Values"),
                  multiline = QStringLiteral("Multiline"), initialize = QStringLiteral("Initialize"),
                  align = QStringLiteral("Align");
    // Two pairs are worth comparing. An edit box gains Initialize when its type goes from text to
    // integer. A combo box has Values but loses Value type, Required and Unique, which the label
    // keeps even though it has neither Description nor Align.
    const Case cases[] = {
        {REP_LABEL, TYPE_TEXT, {name, valueType, required, unique}},
        {REP_EDITBOX, TYPE_TEXT, {name, valueType, description, required, unique, multiline, align}},
        {REP_EDITBOX, TYPE_INTEGER, {name, valueType, description, required, unique, multiline, initialize, align}},
        {REP_COMBOBOX, TYPE_TEXT, {name, description, values, align}},
        {REP_IMAGE, TYPE_IMAGE, {name, valueType, description, required, unique, align}},
        {REP_ALARM, TYPE_ALARM, {name, valueType, description, required, unique, align}},
        {REP_DATETIME, TYPE_DATE, {name, valueType, description, required, unique, initialize, align}},
    };
    for (const Case& c : cases) {
        // Packs both numbers into one label for a failure message: the representation in the
        // thousands, the value type added to it.
        SCOPED_TRACE(c.rep * 1000 + c.type);
        showOne(makeField(0, L"F", c.rep, c.type), newForm(), newForm());
        EXPECT_EQ(enabledRows(), c.rows);
        EXPECT_EQ(shown(FieldListCtrl::ROW_FIELD_TYPE), QString::fromStdWString(getRepresentationName(c.rep)));
    }
    // An empty selection must switch off every row and clear the title left by the last case.
    view->showSelection({}, newForm(), newForm());
    EXPECT_TRUE(enabledRows().isEmpty());
    EXPECT_EQ(view->getTitleBar()->text(), QString());
}

TEST_F(FieldGrid, OneFieldIsShownWithItsTitleTabOrderAndChoices)
{
    // Two style bits are set and Required is left out, so the cells below must show both True and
    // False. The order id 2 differs from the tab order 0, so the two can't be confused.
    Field field = makeField(2, L"Surname", REP_EDITBOX, TYPE_INTEGER, STYLE_DESCRIPTION | STYLE_INITIALIZE);
    field.setTabOrder(0);
    field.setAlignment(ALIGN_RIGHT);
    showOne(field, newForm(), newForm());
    EXPECT_EQ(view->getTitleBar()->text(), QStringLiteral("EditBox: Surname"));
    EXPECT_EQ(shown(FieldListCtrl::ROW_NAME), QStringLiteral("Surname"));
    // The tab order is stored from zero and shown from one: 0 appears as "1". The value -1, tried
    // at the end of this test, appears as an empty cell.
    EXPECT_EQ(shown(FieldListCtrl::ROW_TAB_ORDER), QStringLiteral("1"));
    EXPECT_EQ(shown(FieldListCtrl::ROW_VALUE_TYPE), QString::fromStdWString(getValueTypeNames().at(TYPE_INTEGER)));
    EXPECT_EQ(shown(FieldListCtrl::ROW_DESCRIPTION), QStringLiteral("True"));
    EXPECT_EQ(shown(FieldListCtrl::ROW_REQUIRED), QStringLiteral("False"));
    EXPECT_EQ(shown(FieldListCtrl::ROW_INITIALIZE), QStringLiteral("True"));
    EXPECT_EQ(shown(FieldListCtrl::ROW_ALIGN), QString::fromStdWString(getAlignmentNames().at(ALIGN_RIGHT)));
    splitter.show();
    fwktest::grabWidget(*view, QStringLiteral("field_view_editbox"));

    // The value types offered are those of an edit box.
    splitter.activateWindow();
    // The click below needs an active window to open the cell's editor, so the test stops here if
    // the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splitter));
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the grid itself.
    const QRect cell = grid().visualRect(grid().model()->index(FieldListCtrl::ROW_VALUE_TYPE, 1));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    // The combo box is a child of the viewport and is looked up after the click that opens it.
    auto* editor = grid().viewport()->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    QStringList offered;
    for (int i = 0; i < editor->count(); ++i)
        offered << editor->itemText(i);
    QStringList expected;
    for (int flag : {TYPE_TEXT, TYPE_INTEGER, TYPE_FLOAT, TYPE_DATE, TYPE_DATETIME})
        expected << QString::fromStdWString(getValueTypeNames().at(flag));
    // Comparing whole lists checks the order of the choices as well as which ones are offered.
    EXPECT_EQ(offered, expected);
    // Leaves the editor without a choice before the grid is filled with another field.
    QTest::keyClick(editor, Qt::Key_Escape);

    field.setTabOrder(-1);
    showOne(field, newForm(), newForm());
    EXPECT_EQ(shown(FieldListCtrl::ROW_TAB_ORDER), QString());
}

// A field of a name of a million characters is titled with its first characters; its name cell holds the whole
// name, which is what an edit there changes.
TEST_F(FieldGrid, AHugeNameIsTitledWithItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long field name ", 1000000);
    showOne(makeField(2, huge, REP_EDITBOX, TYPE_TEXT), newForm(), newForm());
    const QString title = view->getTitleBar()->text();
    // The limit applies to the name alone: the full title is longer than it by the "EditBox: " in
    // front.
    const QString first = QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS));
    // Compared inside EXPECT_TRUE so that a failure prints the length and not the whole text.
    EXPECT_TRUE(title == QStringLiteral("EditBox: ") + first) << title.size() << " characters";
    EXPECT_TRUE(shown(FieldListCtrl::ROW_NAME) == QString::fromStdWString(huge));
}

TEST_F(FieldGrid, SeveralFieldsShowWhatTheyShare)
{
    // Same name, kind and type, but Description is on in the first field alone and Multiline in
    // the second alone, which gives both shared and differing values to show.
    const Field first = makeField(0, L"Same", REP_EDITBOX, TYPE_TEXT, STYLE_DESCRIPTION);
    const Field second = makeField(1, L"Same", REP_EDITBOX, TYPE_TEXT, STYLE_MULTILINE);
    view->showSelection({first, second}, newForm(), newForm());
    EXPECT_EQ(view->getTitleBar()->text(), QStringLiteral("<Multiple fields>"));
    EXPECT_EQ(shown(FieldListCtrl::ROW_NAME), QStringLiteral("Same"));
    EXPECT_EQ(shown(FieldListCtrl::ROW_DESCRIPTION), QString()) << "they differ";
    // Neither field has this style, so the shared value is shown as False; an empty cell is kept
    // for values that differ.
    EXPECT_EQ(shown(FieldListCtrl::ROW_INITIALIZE), QStringLiteral("False"));
    // Required and Unique are enabled for a single edit box on an unstored form, as the first test
    // shows, so here it is the number of fields that switches them off. Values is off for an edit
    // box in any case.
    for (int row : {FieldListCtrl::ROW_REQUIRED, FieldListCtrl::ROW_UNIQUE, FieldListCtrl::ROW_VALUES})
        EXPECT_FALSE(enabled(row)) << row;
    EXPECT_TRUE(enabled(FieldListCtrl::ROW_VALUE_TYPE));
    EXPECT_TRUE(enabled(FieldListCtrl::ROW_ALIGN));

    // A new name typed for both: the change carries it, flagged, and the splitter hears of it.
    grid().setValue(QStringLiteral("Other"), FieldListCtrl::ROW_NAME, 1);
    // setValue fills the cell, and this call then plays the part of the finished edit, which
    // records the change and tells the splitter.
    grid().onListItemChanged(FieldListCtrl::ROW_NAME, 1, QStringLiteral("Other"));
    // A reference into the grid, not a copy, so it is read before showSelection is called again.
    const FieldChange& change = grid().getPendingFieldChange();
    EXPECT_TRUE(change.nameChanged);
    EXPECT_EQ(change.name(), L"Other");
    EXPECT_FALSE(change.descriptionChanged);
    ASSERT_EQ(splitter.senders.size(), 1u);
    // The message carries the address of the FieldChangeSource base. The static_cast has to come
    // first, since a base class part may lie at another address than the whole object and the
    // numbers would then differ.
    EXPECT_EQ(splitter.senders.front(),
              reinterpret_cast<WPARAM>(static_cast<const dataview::FieldChangeSource*>(&grid())));
    // Applied to a copy so that the original style remains for comparison: Description must
    // survive although the pending change says nothing about it.
    Field renamed = first;
    change.applyTo(renamed);
    EXPECT_EQ(renamed.style(), first.style()) << "only the name is applied";
    EXPECT_EQ(renamed.name(), L"Other");

    // With a label among them Align is off and empty; mixed representations leave the value type alone.
    const Field label = makeField(2, L"Same", REP_LABEL, TYPE_TEXT);
    view->showSelection({first, label}, newForm(), newForm());
    EXPECT_FALSE(enabled(FieldListCtrl::ROW_ALIGN));
    EXPECT_EQ(shown(FieldListCtrl::ROW_ALIGN), QString());
    EXPECT_FALSE(enabled(FieldListCtrl::ROW_VALUE_TYPE));
    // An edit box and a label have no representation in common, so the field type is left empty.
    EXPECT_EQ(shown(FieldListCtrl::ROW_FIELD_TYPE), QString());
}

TEST_F(FieldGrid, RequiredAndUniqueMayBeSwitchedOnOnlyWhereTheItemsAllow)
{
    // A copy taken before the contacts are added. It serves as the loaded form in each case below.
    const Entity stored = db.contact;
    // Two contacts: one without a mail address.
    db.addContact(L"Anna", L"anna@example.org", 1, L"Clients");
    db.addContact(L"Bert", L"", 2, L"Clients");
    const Field name = stored.fields.at(0);
    const Field mail = stored.fields.at(1);
    // The field is not inserted into either form. Its order id is the loaded form's maxorderid,
    // and no stored item holds a value for it.
    Field added = makeField(stored.maxorderid, L"Added", REP_EDITBOX, TYPE_TEXT);
    Entity current = stored;
    struct Case {
        const char* what;
        Field field;
        Entity form;
        bool required;
        bool unique;
    };
    // Anna and Bert both have names, so Required is allowed, but Unique is refused even though
    // those names differ. Bert's empty mail rules out Required as well. The added field has no
    // values yet: Required would be broken at once, while Unique has nothing to clash with. On a
    // form never stored, the same mail field allows both.
    const Case cases[] = {
        {"every item fills it", name, current, true, false},
        {"an item leaves it empty", mail, current, false, false},
        {"added since the form was loaded", added, current, false, true},
        {"a form never stored", mail, newForm(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showOne(c.field, c.form, stored);
        EXPECT_EQ(enabled(FieldListCtrl::ROW_REQUIRED), c.required);
        EXPECT_EQ(enabled(FieldListCtrl::ROW_UNIQUE), c.unique);
        // The permissions must travel with the pending change too, so that they agree with what
        // the cells allow.
        EXPECT_EQ(grid().getPendingFieldChange().requiredAllowed, c.required);
        EXPECT_EQ(grid().getPendingFieldChange().uniqueAllowed, c.unique);
    }
    // A note form without items: both may be switched on.
    showOne(db.note.fields.at(0), db.note, db.note);
    EXPECT_TRUE(enabled(FieldListCtrl::ROW_REQUIRED));
    EXPECT_TRUE(enabled(FieldListCtrl::ROW_UNIQUE));
}

TEST_F(FieldGrid, AStyleEditSetsItsBitAndFlagOnly)
{
    // Created with no style bits, so after one edit the style of the change must equal that single
    // bit exactly.
    const Field field = makeField(0, L"Code", REP_EDITBOX, TYPE_INTEGER);
    struct Case {
        int row;
        int bit;
        // A pointer to member lets the loop read a different flag of the same change for each
        // case.
        bool FieldChange::*flag;
    };
    const Case cases[] = {
        {FieldListCtrl::ROW_DESCRIPTION, STYLE_DESCRIPTION, &FieldChange::descriptionChanged},
        {FieldListCtrl::ROW_REQUIRED, STYLE_REQUIRED, &FieldChange::requiredChanged},
        {FieldListCtrl::ROW_UNIQUE, STYLE_UNIQUE, &FieldChange::uniqueChanged},
        {FieldListCtrl::ROW_MULTILINE, STYLE_MULTILINE, &FieldChange::multilineChanged},
        {FieldListCtrl::ROW_INITIALIZE, STYLE_INITIALIZE, &FieldChange::initializeChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Showing the field again starts a fresh pending change. Otherwise the flags would pile
        // up, and the second case would already count two.
        showOne(field, newForm(), newForm());
        grid().setValue(1, c.row, 1);
        grid().onListItemChanged(c.row, 1, QStringLiteral("1"));
        const FieldChange& change = grid().getPendingFieldChange();
        EXPECT_EQ(change.style(), c.bit);
        EXPECT_TRUE(change.*c.flag);
        // Counts the flags of all the cases, not just the one expected, so an edit that also marks
        // a neighbouring property is caught.
        int flagsSet = 0;
        for (const Case& other : cases)
            flagsSet += (change.*other.flag) ? 1 : 0;
        EXPECT_EQ(flagsSet, 1);
    }
    // An empty name and a value type without choice are not taken.
    showOne(field, newForm(), newForm());
    // Only the handler is called here, with empty text. The name must stay unflagged, since a
    // field may not lose its name this way.
    grid().onListItemChanged(FieldListCtrl::ROW_NAME, 1, QString());
    grid().setValue(-1, FieldListCtrl::ROW_VALUE_TYPE, 1);
    grid().onListItemChanged(FieldListCtrl::ROW_VALUE_TYPE, 1, QStringLiteral("-1"));
    EXPECT_FALSE(grid().getPendingFieldChange().nameChanged);
    EXPECT_FALSE(grid().getPendingFieldChange().typeChanged);
    // One message for each style edit and one for each of the two refused edits: 5 + 2 = 7.
    // Showing a field sends none, or the count would be higher.
    EXPECT_EQ(splitter.senders.size(), std::size(cases) + 2) << "the splitter hears of every edit";
}

// Goes through real mouse and key events, where the tests above call the handler themselves, so it
// also covers the way from the cell's editor to that handler.
TEST_F(FieldGrid, TheNameIsTypedInItsCell)
{
    splitter.show();
    splitter.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splitter));
    showOne(makeField(0, L"Code", REP_EDITBOX, TYPE_INTEGER), newForm(), newForm());
    const QRect cell = grid().visualRect(grid().model()->index(FieldListCtrl::ROW_NAME, 1));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = grid().viewport()->findChild<zrlistctrl::ZRListEditCtrl*>();
    ASSERT_NE(editor, nullptr);
    // Selects the old text so that typing replaces it; otherwise "Code" could remain as part of
    // the new name.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Number"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(grid().getPendingFieldChange().nameChanged);
    EXPECT_EQ(grid().getPendingFieldChange().name(), L"Number");
    EXPECT_EQ(shown(FieldListCtrl::ROW_NAME), QStringLiteral("Number"));
    // Six letters are typed but one message arrives: the edit is reported when Return ends it, not
    // for each key.
    EXPECT_EQ(splitter.senders.size(), 1u);
}

TEST_F(FieldGrid, TheValuesCellEditsTheListThroughItsDialog)
{
    splitter.show();
    splitter.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splitter));
    Field colour = makeField(0, L"Colour", REP_COMBOBOX, TYPE_TEXT);
    // The starting list has one value, so a kept, a dropped and an added value can be told apart
    // later.
    ASSERT_TRUE(colour.editValueCollection().addValue(L"Red", TYPE_TEXT));
    showOne(colour, newForm(), newForm());
    EXPECT_EQ(shown(FieldListCtrl::ROW_VALUES), QStringLiteral("Red"));
    EXPECT_EQ(view->getTitleBar()->text(), QStringLiteral("ComboBox: Colour"));

    // The grid hands out its dialog by reference, and the same object is used for both openings
    // below.
    edit_mode::ValuesCollectionDlg& dialog = grid().getValuesDialog();
    // Clicks the Values cell, presses the button that appears in it and runs the given action
    // while the dialog is open. A failed ASSERT leaves this helper but not the test around it.
    const auto openDialog = [&](const std::function<void()>& act) {
        const QRect cell = grid().visualRect(grid().model()->index(FieldListCtrl::ROW_VALUES, 1));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
        QPushButton* more = nullptr;
        // The search also returns hidden children, so an editor left from an earlier opening has
        // to be passed over by its visibility.
        for (QPushButton* button : grid().viewport()->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("..."))
                more = button;
        ASSERT_NE(more, nullptr);
        // Queued before the click, so that it runs once events are handled with the dialog open.
        // It holds act by reference and therefore must fire before this helper returns.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(dialog.isVisible());
            act();
        });
        QTest::mouseClick(more, Qt::LeftButton);
        // Handles events still waiting after the click, so the checks that follow see the finished
        // state.
        QApplication::processEvents();
    };

    // Cancel: nothing changes.
    openDialog([&] {
        // Green really is added inside the dialog before it is rejected, so the check shows that
        // the dialog's list stays apart from the field's until it is accepted.
        dialog.getNewValueEdit()->setText(QStringLiteral("Green"));
        dialog.getAddButton()->click();
        dialog.reject();
    });
    EXPECT_EQ(shown(FieldListCtrl::ROW_VALUES), QStringLiteral("Red"));
    EXPECT_FALSE(grid().getPendingFieldChange().valueListChanged);

    // OK: the cell shows the new list and the pending change carries it, flagged.
    openDialog([&] {
        dialog.getNewValueEdit()->setText(QStringLiteral("Blue"));
        dialog.getAddButton()->click();
        dialog.accept();
    });
    // This also proves that the cancelled Green did not stay behind in the reused dialog, or it
    // would be listed between the two.
    EXPECT_EQ(shown(FieldListCtrl::ROW_VALUES), QStringLiteral("Red, Blue"));
    const FieldChange& change = grid().getPendingFieldChange();
    EXPECT_TRUE(change.valueListChanged);
    EXPECT_FALSE(change.nameChanged);
    // The cell text and the list carried by the change are checked separately, since one could be
    // updated without the other.
    EXPECT_EQ(change.value_collection().getDisplayText(TYPE_TEXT), L"Red, Blue");
    // The count covers both openings, as the record is not cleared between them.
    EXPECT_EQ(splitter.senders.size(), 2u);
    fwktest::grabWidget(*view, QStringLiteral("field_view_combo"));
}

} // namespace
