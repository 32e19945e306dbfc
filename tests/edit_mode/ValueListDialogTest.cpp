// The value list dialog as the field property grid runs it: buttons, values added, renamed, deleted and
// moved under the Unique rule, value-type changes and what OK and Cancel give back.
#include "edit_mode/ValuesCollectionDlg.h"

#include "dataengine/FieldChange.h"
#include "dataengine/FieldTypes.h"
#include "platform/XMLNode.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/ScriptedAnswerer.h"
#include "zrgui/CellData.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>

namespace {

using namespace dataengine;
using edit_mode::ValuesCollectionDlg;

// Each test builds a field with comboField, hands it to run together with a lambda that plays the
// user, and then checks the message boxes and the FieldChange that getValue() gives back. The one
// dialog serves every run within a test, so setValue has to load the field afresh each time.
class ValueListDialog : public fwktest::GuiTest {
protected:
    ValueListDialog() { initFieldTypeNames(); }

    // The style is not passed to addValue, so a list with duplicates can be built here even though
    // the dialog might refuse it. A value that addValue rejects for the type fails the test at
    // once.
    static FieldChange comboField(std::initializer_list<const wchar_t*> values, int style = 0, int type = TYPE_TEXT)
    {
        FieldChange change;
        change.clearFlags();
        change.setName(L"Colour");
        change.setRep(REP_COMBOBOX);
        change.setType(type);
        change.setStyle(style);
        for (const wchar_t* value : values)
            EXPECT_TRUE(change.editValueCollection().addValue(value, type));
        return change;
    }

    // Runs the dialog on the change; act plays the user inside it, answering each message box with the next
    // button of the script. Returns the dialog's result, and the texts of the boxes in boxes.
    int run(FieldChange& change, const std::function<void()>& act, std::deque<QMessageBox::StandardButton> script = {})
    {
        dialog.setValue(&change);
        fwktest::ScriptedAnswerer answerer(std::move(script));
        // The zero timer fires once exec() has started its event loop, so act works on the open
        // dialog. If act leaves the dialog open, Cancel is clicked; without that exec() would
        // never return. A test that wants its edits accepted therefore has to call accept()
        // itself.
        QTimer::singleShot(0, [&] {
            act();
            if (dialog.isVisible())
                clickButton(QDialogButtonBox::Cancel);
        });
        const int result = dialog.exec();
        // Copied out because the answerer dies with this call, while the tests compare the boxes
        // afterwards.
        shownBoxes = answerer.texts;
        shownIcons = answerer.icons;
        return result;
    }
    QStringList listed() const
    {
        QStringList texts;
        const QAbstractItemModel& values = *dialog.getValuesList()->model();
        for (int row = 0; row < values.rowCount(); ++row)
            texts << values.index(row, 0).data().toString();
        return texts;
    }
    void type(const QString& text)
    {
        // Cleared first because the field may hold text already, such as the value just deleted.
        // The new text goes in key by key, so the dialog reacts as it does to typing; an empty
        // text simply leaves the field empty.
        dialog.getNewValueEdit()->clear();
        QTest::keyClicks(dialog.getNewValueEdit(), text);
    }
    // A click on the row, scrolled into view.
    void select(int row)
    {
        QListView& list = *dialog.getValuesList();
        const QModelIndex index = list.model()->index(row, 0);
        list.scrollTo(index);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
    }
    // On the box itself, where a click toggles it.
    static void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    void clickButton(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    void accept() { clickButton(QDialogButtonBox::Ok); }
    // Chosen in the type box's open list with the arrow keys and Enter, as a user does.
    void chooseType(int valueType)
    {
        QComboBox* types = dialog.getTypeList();
        QTest::mouseClick(types, Qt::LeftButton);
        // The keys go to the list's view, so it has to be open first. A failed assertion leaves
        // only this function, not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return types->view()->isVisible(); }));
        // The sign gives the direction: from Text at index 0 to Integer at index 1 is one step
        // down, from Float at 2 to Integer is one step up. For the type already shown there are no
        // steps, and Enter alone chooses it again. The type must be in the list, or findData
        // returns -1 and the count is wrong.
        const int steps = types->findData(valueType) - types->currentIndex();
        for (int step = 0; step < std::abs(steps); ++step)
            QTest::keyClick(types->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(types->view(), Qt::Key_Return);
    }

    test::TestServices services;
    ValuesCollectionDlg dialog;
    QStringList shownBoxes;
    QList<QMessageBox::Icon> shownIcons;
};

TEST_F(ValueListDialog, ButtonsFollowTheSelectionAndTheText)
{
    FieldChange change = comboField({L"Red", L"Green", L"Blue"});
    run(change, [&] {
        struct Case {
            int row;
            const char* text;
            bool remove, rename, add, up, down;
        };
        // Delete needs a selected row, Add needs text, and Rename needs both. Up is off on the
        // first row and Down on the last, which is row 2 of these three values; with nothing
        // selected both are off.
        const Case cases[] = {
            {-1, "", false, false, false, false, false},
            {-1, "x", false, false, true, false, false},
            {0, "", true, false, false, false, true},
            {1, "x", true, true, true, true, true},
            {2, "x", true, true, true, true, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            // Removes the selection of the previous case, so that row -1 really means none. The
            // text is typed after the selection, so the field holds exactly the case's text when
            // the buttons are checked.
            dialog.getValuesList()->clearSelection();
            if (c.row >= 0)
                select(c.row);
            type(QString::fromLatin1(c.text));
            EXPECT_EQ(dialog.getDeleteButton()->isEnabled(), c.remove);
            EXPECT_EQ(dialog.getRenameButton()->isEnabled(), c.rename);
            EXPECT_EQ(dialog.getAddButton()->isEnabled(), c.add);
            EXPECT_EQ(dialog.getUpButton()->isEnabled(), c.up);
            EXPECT_EQ(dialog.getDownButton()->isEnabled(), c.down);
        }
        // Taken in the state of the last case: Blue selected and x in the field.
        fwktest::grabWidget(dialog, QStringLiteral("value_list_dialog"));
    });
}

TEST_F(ValueListDialog, AddRenameDeleteAndMoveKeepTheUniqueRule)
{
    // Without Unique the list goes from Red, Green to Red, Green, Red, Blue; the rename gives
    // Green, Green, Red, Blue, the move Green, Green, Blue, Red, and the deletion Green, Blue,
    // Red. With Unique the second Red and the rename are refused, so it goes from Red, Green, Blue
    // over Red, Blue, Green to Blue, Green.
    for (const bool unique : {false, true}) {
        SCOPED_TRACE(unique);
        shownBoxes.clear();
        FieldChange change = comboField({L"Red", L"Green"}, unique ? STYLE_UNIQUE : 0);
        const int result = run(change, [&] {
            type(QStringLiteral("Red"));
            // Return in the field has to add the value and leave the dialog open, as all the later
            // steps need it.
            QTest::keyClick(dialog.getNewValueEdit(), Qt::Key_Return);
            EXPECT_EQ(listed().size(), unique ? 2 : 3) << "Enter adds; a duplicate only without Unique";
            // A refused value stays in the field to be corrected; an added one is cleared away.
            EXPECT_EQ(dialog.getNewValueEdit()->text(), unique ? QStringLiteral("Red") : QString());
            type(QStringLiteral("Blue"));
            QTest::mouseClick(dialog.getAddButton(), Qt::LeftButton);
            select(0);
            type(QStringLiteral("Green"));
            QTest::mouseClick(dialog.getRenameButton(), Qt::LeftButton);
            EXPECT_EQ(listed().front(), unique ? QStringLiteral("Red") : QStringLiteral("Green"));
            // The last row is computed because the list has four values here without Unique and
            // three with it. In both runs it is Blue.
            select(listed().size() - 1);
            QTest::mouseClick(dialog.getUpButton(), Qt::LeftButton);
            EXPECT_EQ(listed().at(listed().size() - 2), QStringLiteral("Blue")) << "moved and still selected";
            EXPECT_EQ(dialog.getValuesList()->currentIndex().data().toString(), QStringLiteral("Blue"));
            select(0);
            QTest::mouseClick(dialog.getDeleteButton(), Qt::LeftButton);
            // The deleted value moves into the field with all its text selected, so typing
            // replaces it.
            EXPECT_EQ(dialog.getNewValueEdit()->text(), unique ? QStringLiteral("Red") : QStringLiteral("Green"));
            EXPECT_EQ(dialog.getNewValueEdit()->selectedText(), dialog.getNewValueEdit()->text());
            accept();
        });
        ASSERT_EQ(result, QDialog::Accepted);
        if (unique) {
            EXPECT_EQ(shownBoxes, (QStringList{
                                      QStringLiteral("Value 'Red' is already on the list of values. Adding it "
                                                     "again would break uniquness rule."),
                                      QStringLiteral("Cannot rename value 'Red' to 'Green' because it would breake "
                                                     "uniquness rule."),
                                  }));
        } else {
            EXPECT_TRUE(shownBoxes.isEmpty());
        }
        const auto* given = static_cast<const FieldChange*>(dialog.getValue());
        EXPECT_TRUE(given->valueListChanged);
        EXPECT_EQ(given->value_collection().getDisplayText(TYPE_TEXT), unique ? L"Blue, Green" : L"Green, Blue, Red");
        EXPECT_FALSE(given->typeChanged);
    }
}

TEST_F(ValueListDialog, InvalidValuesForTheTypeAreRefused)
{
    // The values are held as texts but checked as integers, so both typed values below have to be
    // refused.
    FieldChange change = comboField({L"1", L"2"}, 0, TYPE_INTEGER);
    run(change, [&] {
        type(QStringLiteral("x1"));
        QTest::mouseClick(dialog.getAddButton(), Qt::LeftButton);
        // Selecting a row leaves the typed x1 in the field. The rename is therefore tried with the
        // same text as the addition, which is why the first two boxes are identical.
        select(0);
        QTest::mouseClick(dialog.getRenameButton(), Qt::LeftButton);
        // A number, but not an integer, so it is refused like x1.
        type(QStringLiteral("1.5"));
        QTest::mouseClick(dialog.getRenameButton(), Qt::LeftButton);
        EXPECT_EQ(listed(), (QStringList{"1", "2"}));
    });
    EXPECT_EQ(shownBoxes, (QStringList{
                              QStringLiteral("Value 'x1' is not valid (check your current value type)."),
                              QStringLiteral("Value 'x1' is not valid (check your current value type)."),
                              QStringLiteral("Value '1.5' is not valid (check your current value type)."),
                          }));
}

TEST_F(ValueListDialog, UniqueIsRefusedOverDuplicatesAndRequiredFollowsItsBox)
{
    FieldChange change = comboField({L"Red", L"Red"});
    run(change, [&] {
        EXPECT_FALSE(dialog.getUniqueBox()->isEnabled()) << "the list holds a duplicate";
        // A click that gets through anyway (the box was enabled a moment ago) is refused.
        dialog.getUniqueBox()->setEnabled(true);
        clickBox(dialog.getUniqueBox());
        EXPECT_FALSE(dialog.getUniqueBox()->isChecked());
        // Follows the refused click to show that one refusal does not keep the other box from
        // working.
        clickBox(dialog.getRequiredBox());
        accept();
    });
    EXPECT_EQ(shownBoxes, QStringList{QStringLiteral("Cannot set unique style because there are duplicating values in the list.")});
    const auto* given = static_cast<const FieldChange*>(dialog.getValue());
    EXPECT_TRUE(given->uniqueChanged);
    EXPECT_TRUE(given->requiredChanged);
    // The mask leaves just the two style bits to compare: Required must be set and Unique must
    // not.
    EXPECT_EQ(given->style() & (STYLE_UNIQUE | STYLE_REQUIRED), STYLE_REQUIRED);
    EXPECT_FALSE(given->valueListChanged) << "the list is as it was";
}

TEST_F(ValueListDialog, TypeChangeIsRefusedWarnedOrAsked)
{
    // The boxes and icons are listed in the order they appear, and converted tells whether the
    // type and values are expected to change.
    struct Case {
        int style;
        int chosenType;
        QMessageBox::StandardButton answer;
        QStringList boxes;
        QList<QMessageBox::Icon> icons;
        bool converted;
    };
    const QString question = QStringLiteral("All values will be converted to new type, Do you want to continue?");
    const QString emptyWarning =
        QStringLiteral("Convertion would produce empty values. This is now allowed by the 'required' rule.");
    const Case cases[] = {
        {STYLE_UNIQUE, TYPE_INTEGER, QMessageBox::Yes, {QStringLiteral("Cannot convert values due to uniquness rule.")},
         {QMessageBox::Critical}, false},
        // A required empty value becomes "0" as an integer, and stays empty as a text: only then is it warned of.
        {STYLE_REQUIRED, TYPE_INTEGER, QMessageBox::Yes, {question}, {QMessageBox::Warning}, true},
        {STYLE_REQUIRED, TYPE_TEXT, QMessageBox::Yes, {emptyWarning, question},
         {QMessageBox::Warning, QMessageBox::Warning}, true},
        {0, TYPE_INTEGER, QMessageBox::Yes, {question}, {QMessageBox::Warning}, true},
        {0, TYPE_INTEGER, QMessageBox::No, {question}, {QMessageBox::Warning}, false},
        {0, TYPE_INTEGER, QMessageBox::Cancel, {question}, {QMessageBox::Warning}, false},
    };
    for (const Case& c : cases) {
        // Style, chosen type and a Yes answer are folded into one number to tell the failing case
        // apart.
        SCOPED_TRACE(c.style * 100 + c.chosenType * 10 + (c.answer == QMessageBox::Yes ? 1 : 0));
        shownBoxes.clear();
        FieldChange change = comboField({L"12", L"apple", L""}, c.style);
        // A copy made before the dialog runs and converted by the engine with the same types and
        // style. The dialog is thus held to what convertValues gives, and for a refused or
        // declined change to the untouched list.
        ValueCollection expected = change.value_collection();
        if (c.converted)
            expected.convertValues(TYPE_TEXT, c.chosenType, c.style);
        std::deque<QMessageBox::StandardButton> script;
        // Boxes before the last are only acknowledged, and the case's answer goes to the last one.
        // For the warning followed by the question the script is Ok, Yes; for a single box the
        // loop adds nothing. In the uniqueness case the Yes goes to the error box and must not
        // bring about the conversion.
        for (qsizetype i = 0; i + 1 < c.boxes.size(); ++i)
            script.push_back(QMessageBox::Ok);
        script.push_back(c.answer);
        // After a refusal or any answer but Yes the type box has to return to Text.
        const int shownType = c.converted ? c.chosenType : TYPE_TEXT;
        run(change, [&] {
            QComboBox* types = dialog.getTypeList();
            EXPECT_EQ(types->currentData().toInt(), TYPE_TEXT);
            // chooseType counts its steps from this index, so a type that is missing must stop the
            // script here. The assertion leaves the lambda alone, and run then cancels the dialog.
            ASSERT_GE(types->findData(c.chosenType), 0);
            chooseType(c.chosenType);
            EXPECT_EQ(types->currentData().toInt(), shownType) << "the type shown";
            QStringList shownValues;
            std::list<ValueCollectionItem> items;
            expected.getItems(items, shownType);
            for (const ValueCollectionItem& item : items)
                shownValues << QString::fromStdWString(item.value);
            EXPECT_EQ(listed(), shownValues);
            // OK is pressed even where the change was refused, to prove that accepting the dialog
            // does not report a type change that never took place.
            accept();
        }, script);
        EXPECT_EQ(shownBoxes, c.boxes);
        EXPECT_EQ(shownIcons, c.icons);
        const auto* given = static_cast<const FieldChange*>(dialog.getValue());
        EXPECT_EQ(given->typeChanged, c.converted);
        EXPECT_EQ(given->type(), shownType);
        // The list counts as changed when its values really differ from the original ones. After
        // No or Cancel the expected list is still the plain copy, so the flag has to be false.
        EXPECT_EQ(given->valueListChanged, expected != change.value_collection());
        EXPECT_EQ(given->value_collection().getValues(), expected.getValues());
    }
}

TEST_F(ValueListDialog, AValueTheNewTypeCannotTakeRefusesTheChange)
{
    // A float list read from a file may hold a text that is no number; as an integer it cannot be converted.
    FieldChange change = comboField({}, 0, TYPE_FLOAT);
    // Loaded through fromXML, which accepts 1.2.3 without objecting that it is no float; the list
    // then replaces the empty one in the field.
    ValueCollection stored;
    ASSERT_TRUE(stored.fromXML(zrplatform::XMLNode::parseString(
        L"<value_collection max_id=\"1\"><value id=\"1\">1.2.3</value></value_collection>")));
    change.setValueCollection(stored);
    run(change, [&] {
        chooseType(TYPE_INTEGER);
        EXPECT_EQ(dialog.getTypeList()->currentData().toInt(), TYPE_FLOAT);
        EXPECT_EQ(listed(), QStringList{QStringLiteral("1.2.3")});
        accept();
    }, {QMessageBox::Ok});
    // This is the only box, so the conversion fails before the user is asked whether to convert.
    // The message is that of the failed conversion, and both the type and the value stay as they
    // were.
    EXPECT_EQ(shownBoxes, QStringList{QStringLiteral("ZRNumbers::toFloat failed!")});
    EXPECT_EQ(shownIcons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    EXPECT_FALSE(static_cast<const FieldChange*>(dialog.getValue())->typeChanged);
}

TEST_F(ValueListDialog, TheTypesOfferedAreThoseOfAComboBox)
{
    FieldChange change = comboField({});
    run(change, [&] {
        QStringList names;
        for (int i = 0; i < dialog.getTypeList()->count(); ++i)
            names << dialog.getTypeList()->itemText(i);
        // The names come from the full table of value types, and at() throws if one is missing.
        // The lists are compared in order too, and chooseType depends on that order when it steps
        // through the box.
        const std::map<int, std::wstring> all = getValueTypeNames();
        QStringList expected;
        for (int flag : {TYPE_TEXT, TYPE_INTEGER, TYPE_FLOAT, TYPE_DATE, TYPE_DATETIME})
            expected << QString::fromStdWString(all.at(flag));
        EXPECT_EQ(names, expected);
    });
}

TEST_F(ValueListDialog, TypeUniqueAndRequiredFollowTheAllowedFlags)
{
    FieldChange change = comboField({L"Red"}, STYLE_UNIQUE);
    // The field already has the Unique style while Unique is no longer allowed. That combination
    // locks the type list as well as the Unique box.
    change.uniqueAllowed = false;
    change.requiredAllowed = false;
    run(change, [&] {
        EXPECT_FALSE(dialog.getTypeList()->isEnabled()) << "unique and may not be unique";
        EXPECT_FALSE(dialog.getUniqueBox()->isEnabled());
        EXPECT_FALSE(dialog.getRequiredBox()->isEnabled());
    });
    change.uniqueAllowed = true;
    change.requiredAllowed = true;
    // The same field and dialog again with both flags allowed: setValue has to enable what the
    // first run disabled.
    run(change, [&] {
        EXPECT_TRUE(dialog.getTypeList()->isEnabled());
        EXPECT_TRUE(dialog.getUniqueBox()->isEnabled());
        EXPECT_TRUE(dialog.getRequiredBox()->isEnabled());
    });
}

// An entry of a million characters shows its first characters in the list; the list's other entries and the
// stored entry stay whole.
TEST_F(ValueListDialog, AHugeEntryShowsItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long list entry ", 1000000);
    FieldChange change = comboField({L"Red", huge.c_str()});
    run(change, [&] {
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("Red"),
                                         QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS))}));
        // Deleting Red leaves the huge entry alone in the list, so the display text at the end is
        // that entry without any separator.
        select(0);
        QTest::mouseClick(dialog.getDeleteButton(), Qt::LeftButton);
        accept();
    });
    const auto* given = static_cast<const FieldChange*>(dialog.getValue());
    // Compared with the full text: the shortening applies to what the list shows, and an edit
    // elsewhere in the list must not write the short form back.
    EXPECT_EQ(given->value_collection().getDisplayText(TYPE_TEXT), huge);
}

} // namespace
