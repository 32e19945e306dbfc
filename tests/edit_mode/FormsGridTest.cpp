// The form property grid and the new-form dialog over a data engine with two forms and three categories.
#include "edit_mode/EntityDlg.h"
#include "edit_mode/EntityListCtrl.h"
#include "edit_mode/TrueFalseCellCombo.h"

#include "common/ZRBitMask.h"
#include "dataengine/Categories.h"
#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "dataengine/UserEntity.h"
#include "tests/edit_mode/DesignTestSupport.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/ScriptedAnswerer.h"
#include "zrgui/CellData.h"
#include "zrgui/listctrl/ZRCellCheckComboBox.h"
#include "zrgui/listctrl/ZRListCheckComboBoxCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace dataengine;
using edit_mode::EntityDlg;
using edit_mode::EntityListCtrl;
using fwktest::ScriptedAnswerer;

// A grid whose edits come as the editors report them.
class ReportingGrid : public EntityListCtrl {
public:
    using EntityListCtrl::EntityListCtrl;
    void report(const QString& text, int row) { onValueChange(text, row, 1); }
};

// Each test gets a fresh engine with three root categories, the forms Contact and Note, and a grid
// over them. Members are built top to bottom and destroyed in reverse, so the grid goes before the
// data it reads and writes, and the data before the services.
class FormsGrid : public fwktest::GuiTest {
protected:
    FormsGrid()
    {
        designtest::useMessageDispatcher();
        // The masks are collected in the order of getRootCategories(), and the tests rely on that:
        // masks[0] is Home, masks[1] is Work and masks[2] is Travel.
        Categories& categories = data.getSerializator().getCategories();
        categories.addRootCategory(L"Home", 0);
        categories.addRootCategory(L"Work", 0);
        categories.addRootCategory(L"Travel", 0);
        for (const Category& category : categories.getRootCategories())
            masks.push_back(category.getValue());
        // Contact gets one text field and Note none. The tests address both forms by the defid
        // these objects hold after the save.
        contact = Entity(L"Contact");
        contact.addField(L"Name", TYPE_TEXT, REP_EDITBOX, 0, zrplatform::RECT{10, 10, 200, 30}, false);
        data.saveEntityDef(contact);
        note = Entity(L"Note");
        data.saveEntityDef(note);
        // The grid reads the categories when it is made.
        gridOwner = std::make_unique<ReportingGrid>(data);
        // The raw pointer stays usable when a test releases the grid from gridOwner and hands it
        // to a parent widget.
        grid = gridOwner.get();
    }

    // Reads the value column through the model, so it is the text the view displays that is
    // checked, not the value behind it.
    QString shown(int row) const { return grid->model()->index(row, 1).data().toString(); }

    test::TestServices services;
    Data data{true};
    std::vector<zrcommon::ZRBitMask> masks;
    Entity contact;
    Entity note;
    std::unique_ptr<ReportingGrid> gridOwner;
    ReportingGrid* grid = nullptr;
};

TEST_F(FormsGrid, OneFormShownAndEnabledSeveralOrNoneEmptyAndDisabled)
{
    // Saving Contact again under its defid updates the stored form. With the first and third masks
    // set, the category cell has to join the two names and leave out Work.
    contact.default_cats_mask = masks[0] | masks[2];
    data.saveEntityDef(contact);
    grid->showForms({contact.defid});
    EXPECT_EQ(shown(EntityListCtrl::ROW_NAME), QStringLiteral("Contact"));
    EXPECT_EQ(shown(EntityListCtrl::ROW_COUNT), QStringLiteral("0"));
    EXPECT_EQ(shown(EntityListCtrl::ROW_CATEGORY), QStringLiteral("Home, Travel"));
    EXPECT_TRUE(grid->getCellHandler(EntityListCtrl::ROW_NAME, 1)->isEnabled());
    EXPECT_FALSE(grid->getCellHandler(EntityListCtrl::ROW_COUNT, 1)->isEnabled());
    EXPECT_FALSE(grid->getCellHandler(EntityListCtrl::ROW_COUNT, 0)->isEnabled());

    // Two forms and no form have to look the same. Since a single form was shown just before, this
    // also proves that its name and count are cleared and its cells disabled.
    for (const std::vector<int>& ids : {std::vector<int>{contact.defid, note.defid}, std::vector<int>{}}) {
        grid->showForms(ids);
        EXPECT_EQ(shown(EntityListCtrl::ROW_NAME), QString());
        EXPECT_EQ(shown(EntityListCtrl::ROW_COUNT), QString());
        for (int row : {0, 1, 2})
            EXPECT_FALSE(grid->getCellHandler(row, 1)->isEnabled());
    }
    // The height takes in all the rows, so the picture needs no scrolling. The last pass showed no
    // form, hence the disabled state.
    grid->resize(200, grid->getTotalHeight() + 10);
    fwktest::grabWidget(*grid, QStringLiteral("forms_grid_disabled"));
}

TEST_F(FormsGrid, NameEditsAreStoredOnlyWhenTheyChangeTheName)
{
    grid->showForms({contact.defid});
    struct Case {
        QString typed;
        std::wstring stored;
        bool box;
    };
    // The cases run in order on one form, each starting from the name the last one left: Contact
    // survives the empty text and its own name, then becomes contact, then People. A change of
    // case alone counts as a new name.
    const Case cases[] = {
        {QString(), L"Contact", true},
        {QStringLiteral("Contact"), L"Contact", false},
        {QStringLiteral("contact"), L"contact", false},
        {QStringLiteral("People"), L"People", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Read anew for each case, because an earlier rename may have moved the date.
        const std::wstring modifiedBefore = data.getEntityDef(contact.defid).modificationdate;
        ScriptedAnswerer answerer;
        // The cell takes the typed text first and the change is reported after, as with a real
        // editor. For the empty text this means the grid has to put Contact back into the cell,
        // which the check of getValueStr below proves.
        grid->setValue(c.typed, EntityListCtrl::ROW_NAME, 1);
        grid->report(c.typed, EntityListCtrl::ROW_NAME);
        EXPECT_EQ(answerer.texts.size(), c.box ? 1 : 0);
        EXPECT_EQ(data.getEntityDef(contact.defid).name, c.stored);
        EXPECT_EQ(grid->getValueStr(EntityListCtrl::ROW_NAME, 1).toStdWString(), c.stored);
        if (c.box) {
            EXPECT_EQ(answerer.texts.value(0), QStringLiteral("The item type name cannot be empty!"));
        }
        // Neither the refused empty name nor the unchanged one may touch the form, so its
        // modification date has to stay as it was.
        if (c.box || c.typed == QStringLiteral("Contact")) {
            EXPECT_EQ(data.getEntityDef(contact.defid).modificationdate, modifiedBefore);
        }
    }
}

TEST_F(FormsGrid, CategoriesCheckedThroughTheEditorAreStoredAndStrayBitsDropped)
{
    // A bit above the three categories belongs to none.
    zrcommon::ZRBitMask stray(L"1");
    // One shifted left by seven sets bit 7 alone. Stored together with Work, it must not add
    // anything to the text of the cell.
    stray.shiftLeft(7);
    contact.default_cats_mask = masks[1] | stray;
    data.saveEntityDef(contact);
    QWidget window;
    // Ownership passes to the window, and gridOwner is left null so that the grid isn't deleted
    // twice. The window is local to the test, so it destroys the grid while the fixture's data
    // still exists.
    gridOwner.release()->setParent(&window);
    grid->setGeometry(0, 0, 200, 120);
    window.resize(220, 140);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->showForms({contact.defid});
    EXPECT_EQ(shown(EntityListCtrl::ROW_CATEGORY), QStringLiteral("Work"));

    // The cell's rectangle is taken once the window is up and laid out. The click opens the cell's
    // editor, which is then looked up as a child of the viewport.
    const QRect cell = grid->visualRect(grid->model()->index(EntityListCtrl::ROW_CATEGORY, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = grid->viewport()->findChild<zrlistctrl::ZRListCheckComboBoxCtrl*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->view()->isVisible(); }));
    // Row 0 of the editor's list is Home. Clicking it adds Home to Work, which is already checked.
    const QRect home = editor->view()->visualRect(editor->model()->index(0, 0));
    QTest::mouseClick(editor->view()->viewport(), Qt::LeftButton, {}, home.center());
    editor->hidePopup();
    // Waits, as the edit may reach the data only after further events. The comparison is exact: a
    // mask that still held bit 7 would differ from Home and Work together and time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.getEntityDef(contact.defid).default_cats_mask == (masks[0] | masks[1]); }));
    EXPECT_EQ(shown(EntityListCtrl::ROW_CATEGORY), QStringLiteral("Home, Work"));
}

// A category named with a million characters is offered, and shown as the form's, by its first characters.
TEST_F(FormsGrid, AHugeCategoryNameIsShownByItsFirstCharacters)
{
    const std::wstring huge = fwktest::repeatedText(L"a long category name ", 1000000);
    Categories& categories = data.getSerializator().getCategories();
    // The fixture's grid was made before this category existed, so the test makes a second grid
    // further down to have it offered.
    categories.addRootCategory(huge, 0);
    // The category's mask is assigned by the engine, so it is looked up by name.
    for (const Category& category : categories.getRootCategories())
        if (category.getName() == huge)
            contact.default_cats_mask = category.getValue();
    data.saveEntityDef(contact);
    ReportingGrid read(data);
    read.showForms({contact.defid});
    const QString categoryCell = read.model()->index(EntityListCtrl::ROW_CATEGORY, 1).data().toString();
    // Compared inside EXPECT_TRUE so that a failure prints the length and not the whole text.
    EXPECT_TRUE(categoryCell == QString::fromStdWString(huge.substr(0, zrgui::MAX_CELL_CHARACTERS)))
        << categoryCell.size() << " characters";
}

TEST_F(FormsGrid, TrueFalseComboShowsItsTwoChoices)
{
    edit_mode::TrueFalseCellCombo combo;
    EXPECT_EQ(combo.setValue(0), QStringLiteral("False"));
    EXPECT_EQ(combo.setValue(1), QStringLiteral("True"));
}

class NewFormDialog : public FormsGrid {
protected:
    // Types the name, presses Return, and tells whether that alone closed the dialog with
    // acceptance. A refused name leaves the dialog visible; it is then rejected so that exec() can
    // return, and the result is false.
    bool run(EntityDlg& dialog, const QString& name)
    {
        bool finished = false;
        // exec() blocks, so the input is queued beforehand and runs inside the dialog's own event
        // loop. The captured references stay valid because exec() returns before this function
        // does.
        QTimer::singleShot(0, [&] {
            dialog.getNameEdit()->setText(name);
            QTest::keyClick(dialog.getNameEdit(), Qt::Key_Return);
            finished = !dialog.isVisible();
            if (!finished)
                dialog.reject();
        });
        // The order of the operands matters: exec() has to run first, since finished is set while
        // it is running.
        return dialog.exec() == QDialog::Accepted && finished;
    }
};

TEST_F(NewFormDialog, EmptyNameIsRefusedAndADuplicateTakenOnlyWhenConfirmed)
{
    struct Case {
        QString name;
        std::deque<QMessageBox::StandardButton> answers;
        QString box;
        bool accepted;
    };
    // The stored name is quoted, not the typed one: typing contact finds Contact, so the
    // comparison ignores case.
    const QString duplicate =
        QStringLiteral("The item type with the same name ('Contact') already exists. Do you want to continue?");
    const Case cases[] = {
        {QString(), {}, QStringLiteral("Name cannot be empty!"), false},
        {QStringLiteral("contact"), {QMessageBox::No}, duplicate, false},
        {QStringLiteral("contact"), {QMessageBox::Yes}, duplicate, true},
        {QStringLiteral("Recipe"), {}, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ScriptedAnswerer answerer(c.answers);
        EntityDlg dialog(data, Entity());
        EXPECT_EQ(run(dialog, c.name), c.accepted);
        // value(0) gives an empty string when no box was shown, which is what the Recipe case
        // expects.
        EXPECT_EQ(answerer.texts.value(0), c.box);
        // The dialog starts from an empty Entity, so after a refusal its name must still be empty.
        EXPECT_EQ(dialog.getEntity().name, c.accepted ? c.name.toStdWString() : std::wstring());
    }
    EXPECT_EQ(data.getEntityDefs().size(), 2u); // the dialog stores nothing
}

} // namespace
