// The form designer in the real main window on a real database file, used as a user would: a new form
// with a field of every kind the toolbar offers, its properties set, arranged, numbered, undone and redone,
// saved with the database, and found again exactly as designed after the database was closed and reopened.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataview/DataDialog.h"
#include "dataview/DesignTools.h"
#include "dataview/FieldCtrl.h"
#include "dataview/TitleBar.h"
#include "edit_mode/EditSplitterWnd.h"
#include "edit_mode/EditView.h"
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityDlg.h"
#include "edit_mode/EntityListCtrl.h"
#include "edit_mode/EntityView.h"
#include "edit_mode/FieldListCtrl.h"
#include "edit_mode/FieldView.h"
#include "edit_mode/ValuesCollectionDlg.h"
#include "platform/Clock.h"
#include "platform/Geometry.h"
#include "platform/ProfileStore.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/ListTreeSplitter.h"
#include "shell/DataFrameData.h"
#include "shell/DatabaseLifeCycle.h"
#include "shell/InstanceHandshake.h"
#include "shell/MainFrame.h"
#include "shell/StatusBar.h"
#include "tests/preview_mode/PreviewTestDatabase.h"
#include "tests/shell/ShellDatabase.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/HandledMessages.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ToolBarButton.h"
#include "tests/support/WhenModal.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrgui/listctrl/ZRListComboCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"

using namespace zrplatform;
using dataengine::Entity;
using dataengine::Field;

namespace {

namespace fs = std::filesystem;

// Drives the form designer through a real MainFrame: frame commands, mouse clicks and key presses
// go in, and the results are read from the form's controls, the Data object and the reopened file.
// A fixture builds one frame and one Data per test, and its helpers wrap the recurring gestures.
// The usual order is open the database, settle(), switch to design mode, begin or open a form,
// place fields with a tool, save, and settle() again. That wait matters because the update thread
// runs beside the test and reports back through posted messages. Modal dialogs are answered by
// handlers armed before the command that opens them.
constexpr UINT ID_DESIGN_VIEW = 32777;
constexpr UINT ID_NEW = 32771;
constexpr UINT ID_EDIT = 33908;
constexpr UINT ID_EXIT_DESIGNER = 34056;
constexpr UINT ID_SAVE = 33906;
constexpr UINT ID_FILE_CLOSE = 57602;
// Undo and redo are sent in two ways: through executeCommand, and as the id by which
// clickDesignerButton finds the toolbar button.
constexpr UINT ID_UNDO = 57643;
constexpr UINT ID_REDO = 57644;
constexpr UINT ID_ALIGN_LEFT = 32788;
constexpr UINT ID_EVEN_VERTICAL_SPACING = 32796;
constexpr UINT ID_ADJUST_LABELS = 34054;

// Turns a form into its XML text, so that two forms can be compared by what is serialised, in
// addition to the comparison with Entity's own ==.
std::wstring xmlText(const Entity& form)
{
    XMLNode element;
    form.toXML(element);
    return element.createXMLString();
}

// Owns the temporary folder, the Data and the frame for one test. An ASSERT inside a helper ends
// only that helper, not the test, so tests that depend on a helper's outcome either wrap it in
// ASSERT_NO_FATAL_FAILURE or check the resulting state themselves.
class FormDesignerDriveTest : public ::testing::Test {
protected:
    FormDesignerDriveTest()
    {
        // The settings are global to the process, so they are reset here and again in the
        // destructor; otherwise one test's values would reach the next. With autosave off, the
        // checks of isModified() depend on the saves the test itself asks for.
        dataengine::getSettings() = dataengine::AppSettings();
        dataengine::getSettings().autosave = false;
        dataengine::getSettings().ask_before_exit = false;
        dataengine::initFieldTypeNames();
        fs::create_directories(folder.path() / "handshake");
        fs::permissions(folder.path() / "handshake", fs::perms::owner_all);
        shelltest::createDatabase(path);
        frame = new MainFrame(frameData, std::make_unique<shelltest::FakeTray>(false), profile);
        // Mode 121 gets the designer and any other mode the preview splitter. designer() casts the
        // mode view on the strength of this choice, so the two must be changed together.
        frame->setModeViewFactory([this](QWidget* parent, int mode) -> ModeView* {
            if (mode == 121)
                return new edit_mode::EditSplitterWnd(data, host, parent);
            return new preview_mode::ListTreeSplitter(data, host, parent);
        });
        EXPECT_TRUE(frame->create());
        frame->setDatabaseLifeCycle(std::make_unique<DatabaseLifeCycle>(
            *frame, data,
            std::make_unique<InstanceHandshake>([this] { return data.getFilePath(); }, folder.wide("handshake"),
                                                L"designer", 300)));
        frame->resize(1100, 700);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    // The order matters: the update thread is waited for first, then the frame goes while the Data
    // its views refer to is still open, and only then is the database closed. If the frame is
    // already gone, the QPointer is null and the delete does nothing.
    ~FormDesignerDriveTest() override
    {
        settle();
        delete frame.data();
        data.closeDatabase();
        dataengine::getSettings() = dataengine::AppSettings();
    }

    // Waits until no update is running and its posted results have been handled. Handling those
    // messages may start another update, so the thread is looked at again afterwards and the loop
    // repeats if it is running. The 10 seconds limit one round, not the whole wait: a longer
    // update just leads to another round.
    void settle()
    {
        do {
            (void)QTest::qWaitFor([this] { return !data.getUpdateThread().isRunning(); }, 10000);
            // The worker posted its result before it ended; a fixed pause can end before a busy loop reaches it.
            ASSERT_TRUE(fwktest::handleMessagesPostedSoFar());
        } while (data.getUpdateThread().isRunning());
    }

    // Valid only in design mode, since the cast is unchecked. view() and form() go through it, so
    // switchToDesign() has to come before any of the three.
    edit_mode::EditSplitterWnd& designer() { return *static_cast<edit_mode::EditSplitterWnd*>(frame->getModeView()); }
    edit_mode::EditView& view() { return *designer().getLeftPane(); }
    dataview::DataDialog& form() { return *view().getForm(); }

    void switchToDesign()
    {
        frame->executeCommand(ID_DESIGN_VIEW);
        // The checked cast proves that the factory's designer is really shown before designer()
        // relies on it.
        ASSERT_NE(qobject_cast<edit_mode::EditSplitterWnd*>(frame->getModeView()), nullptr);
        QTest::qWait(30);
    }

    // A new form, named in the new-form dialog.
    void startNewForm(const QString& name)
    {
        // The handler has to be armed before the command: executeCommand returns only once the
        // dialog has been closed, which is why the flag can be read straight after it.
        auto named = fwktest::whenModal<edit_mode::EntityDlg>([name](edit_mode::EntityDlg* dialog) {
            QTest::keyClicks(dialog->getNameEdit(), name);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        frame->executeCommand(ID_NEW);
        ASSERT_TRUE(*named);
    }

    // Presses the button itself instead of sending the command, so a button that is missing from
    // the toolbar or hidden fails the test here. The id is printed to tell which one it was.
    void clickDesignerButton(unsigned id)
    {
        zrgui::ZRTrueColorToolBar* toolBar = view().getDesignerToolBar();
        QAction* action = view().getToolBarAction(toolBar, id);
        QWidget* button = toolBar->widgetForAction(action);
        ASSERT_TRUE(button != nullptr && button->isVisible()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A tool's id is also the id of its toolbar button, so one number serves both to find the
    // button and to check that the form took the tool.
    void clickTool(int tool)
    {
        clickDesignerButton(static_cast<unsigned>(tool));
        ASSERT_EQ(form().getTool(), tool);
    }

    // Ctrl+S as the user presses it, in the active main window.
    void pressSave()
    {
        // Activation is asked for again on every poll, because the window system may grant it late
        // and Qt matches a shortcut only in the active window.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            frame->activateWindow();
            return frame->isActiveWindow();
        }, 10000));
        // The key goes to the focused widget, as it would from a keyboard, and to the frame if
        // nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame.data(), Qt::Key_S,
                        Qt::ControlModifier);
        settle();
    }

    // The point is in the coordinates of the form's viewport. What the click does depends on the
    // current tool: it places a field, selects one or gives it a tab number.
    void clickForm(const QPoint& point, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(form().viewport(), Qt::LeftButton, keys, point);
    }

    // Returns the first control whose field has exactly this name, or null. After a rename the old
    // name finds nothing, so callers must switch to the new one.
    dataview::FieldCtrl* fieldNamed(const std::wstring& name)
    {
        for (dataview::FieldCtrl* control : form().getFieldControls())
            if (control->getField().name() == name)
                return control;
        return nullptr;
    }

    // Clicks an empty spot (the selection is emptied), then each field, the later ones with Shift.
    void select(std::initializer_list<const wchar_t*> names)
    {
        // The spot is 20 pixels in from the bottom right corner, so the forms in these tests must
        // keep that corner free of fields.
        clickForm(QPoint(form().viewport()->width() - 20, form().viewport()->height() - 20));
        for (const wchar_t* name : names) {
            dataview::FieldCtrl* control = fieldNamed(name);
            ASSERT_NE(control, nullptr);
            const RECT r = control->getRect();
            // Clicks 3 pixels inside the field's top left corner: a field whose rectangle starts
            // at (20, 40) is clicked at (23, 43). Shift adds it to the selection, so the fields
            // selected before it stay selected.
            clickForm(QPoint(r.left + 3, r.top + 3), Qt::ShiftModifier);
        }
    }

    // The right pane varies with what is being edited: an EntityView beside the forms list, a
    // FieldView for the fields of an open form. This needs the second.
    edit_mode::FieldListCtrl& fieldGrid()
    {
        auto* pane = qobject_cast<edit_mode::FieldView*>(designer().getRightPane());
        EXPECT_NE(pane, nullptr);
        return *pane->getGrid();
    }

    // The editor a click on the row's value cell opens.
    template <class Editor>
    Editor* openEditor(zrlistctrl::ZRListCtrl& grid, int row)
    {
        // Column 1 holds the values. The viewport may also have hidden editors as children, so the
        // visible one of the wanted type is taken.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 1)).center());
        for (Editor* editor : grid.viewport()->findChildren<Editor*>())
            if (editor->isVisible())
                return editor;
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // null returned; the callers stop on that null.
        ADD_FAILURE() << "no editor in row " << row;
        return nullptr;
    }

    void typeInCell(zrlistctrl::ZRListCtrl& grid, int row, const QString& text)
    {
        auto* edit = openEditor<zrlistctrl::ZRListEditCtrl>(grid, row);
        ASSERT_NE(edit, nullptr);
        // Ctrl+A selects the old content, so the typed text replaces it instead of being added to
        // it. Return then commits the edit.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void chooseInCell(zrlistctrl::ZRListCtrl& grid, int row, const QString& choice)
    {
        auto* combo = openEditor<zrlistctrl::ZRListComboCtrl>(grid, row);
        ASSERT_NE(combo, nullptr);
        QTest::keyClicks(combo, choice);
        // Checked before Return commits it, so a choice the combo box does not offer fails here
        // and not in a later comparison of the field.
        ASSERT_EQ(combo->currentText(), choice);
        QTest::keyClick(combo, Qt::Key_Return);
    }

    // The Values cell's "..." opens the value list dialog, where the values are typed, each added with
    // Enter, and OK pressed.
    void addValuesInCell(const QStringList& values)
    {
        edit_mode::FieldListCtrl& grid = fieldGrid();
        // The "..." button is looked for only after this click on the cell, and by its text and
        // visibility, since the grid may have other buttons.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(edit_mode::FieldListCtrl::ROW_VALUES, 1)).center());
        QPushButton* more = nullptr;
        for (QPushButton* button : grid.viewport()->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("..."))
                more = button;
        ASSERT_NE(more, nullptr);
        // Armed before "..." is clicked, because that click returns only after the dialog has
        // closed. The values are captured by copy for the handler's use.
        auto added = fwktest::whenModal<edit_mode::ValuesCollectionDlg>([values](edit_mode::ValuesCollectionDlg* dialog) {
            for (const QString& value : values) {
                QTest::keyClicks(dialog->getNewValueEdit(), value);
                QTest::keyClick(dialog->getNewValueEdit(), Qt::Key_Return);
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(more, Qt::LeftButton);
        EXPECT_TRUE(*added);
    }

    // The database opened, the designer shown and a new form begun under that name.
    void beginNewForm(const QString& name)
    {
        // Opening is finished by the update thread, so settle() must follow before the designer is
        // switched to and the new form begun.
        frame->getDatabaseLifeCycle()->openDatabase(path, false);
        settle();
        switchToDesign();
        auto named = fwktest::whenModal<edit_mode::EntityDlg>([name](edit_mode::EntityDlg* dialog) {
            QTest::keyClicks(dialog->getNameEdit(), name);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        frame->executeCommand(ID_NEW);
        ASSERT_TRUE(*named);
    }

    // Reads the form as its controls show it now, including changes not yet saved. The undo steps
    // and the comparison with the stored form are built on such snapshots.
    Entity shownForm()
    {
        Entity out;
        form().getShownItem(out, zrcommon::ZRBitMask());
        return out;
    }

    // The order of these members matters. The paths are made from the folder and frameData from
    // data, so those come first. Destruction runs in reverse, which leaves the folder on disk
    // until everything that uses files in it is gone.
    fwktest::TemporaryFolder folder;
    std::wstring path = folder.wide("Garden.fwx");
    dataengine::Data data{true};
    previewtest::RecordingHost host;
    DataFrameData frameData{data};
    zrplatform::ProfileStore profile{folder.wide("profile")};
    // The frame is created with new and deleted in the destructor; the QPointer turns null if the
    // frame is destroyed earlier.
    QPointer<MainFrame> frame;
};

TEST_F(FormDesignerDriveTest, ANewFormIsDesignedSavedAndFoundAgainAsDesignedAfterReopening)
{
    frame->getDatabaseLifeCycle()->openDatabase(path, false);
    settle();
    ASSERT_TRUE(data.isOpen());
    switchToDesign();

    // New form, named in the dialog (it is renamed in the form grid later).
    startNewForm(QStringLiteral("Plot"));
    ASSERT_TRUE(view().isFormShown());
    EXPECT_TRUE(form().getFieldControls().empty());

    // A field of every kind the toolbar offers, each placed with its tool.
    const std::pair<int, QPoint> placements[] = {
        {dataview::LABEL_TOOL_ID, {20, 10}},    {dataview::EDITBOX_TOOL_ID, {20, 40}},
        {dataview::DATETIME_TOOL_ID, {40, 75}}, {dataview::ALARM_TOOL_ID, {260, 40}},
        {dataview::COMBOBOX_TOOL_ID, {30, 140}}, {dataview::PICTURE_TOOL_ID, {480, 40}},
    };
    // A new field is named after its kind and its place in the sequence, which is where the names
    // used below come from: the second one placed is "Editbox 2", the fifth "Combo 5", the sixth
    // "Image 6".
    for (const auto& [tool, point] : placements) {
        clickTool(tool);
        clickForm(point);
    }
    ASSERT_EQ(form().getFieldControls().size(), 6u);
    // Back to the pointer before select() is used: with a placing tool chosen, a click on the form
    // adds a field, as it did in the loop above.
    clickTool(dataview::POINTER_TOOL_ID);

    // Properties typed and chosen in the field grid.
    using edit_mode::FieldListCtrl;
    select({L"Label 1"});
    typeInCell(fieldGrid(), FieldListCtrl::ROW_NAME, QStringLiteral("Garden log"));
    select({L"Editbox 2"});
    typeInCell(fieldGrid(), FieldListCtrl::ROW_NAME, QStringLiteral("Plant"));
    chooseInCell(fieldGrid(), FieldListCtrl::ROW_REQUIRED, QStringLiteral("True"));
    select({L"Combo 5"});
    typeInCell(fieldGrid(), FieldListCtrl::ROW_NAME, QStringLiteral("Season"));
    addValuesInCell({QStringLiteral("Spring"), QStringLiteral("Summer")});
    ASSERT_NE(fieldNamed(L"Garden log"), nullptr);
    ASSERT_NE(fieldNamed(L"Plant"), nullptr);
    EXPECT_TRUE(fieldNamed(L"Plant")->getField().style() & dataengine::STYLE_REQUIRED);
    ASSERT_NE(fieldNamed(L"Season"), nullptr);
    EXPECT_EQ(fieldNamed(L"Season")->getField().value_collection().getDisplayText(dataengine::TYPE_TEXT),
              L"Spring, Summer");
    fwktest::grabWidget(*frame, QStringLiteral("designer_drive_grid"));

    // Arranged and numbered.
    select({L"Plant", L"Date/time 3", L"Season"});
    frame->executeCommand(ID_ALIGN_LEFT);
    frame->executeCommand(ID_EVEN_VERTICAL_SPACING);
    // The three fields were placed at x = 20, 40 and 30. Aligned left they share Plant's 20, so
    // the date field has moved from 40.
    EXPECT_EQ(fieldNamed(L"Date/time 3")->getRect().left, 20);
    clickTool(dataview::TAB_ORDER_TOOL_ID);
    // With the tab order tool each click hands out the next number from 0: Season gets 0, Plant 1,
    // the date 2, the alarm 3 and the image 4. The rectangles are read afresh because the
    // alignment has moved some fields.
    for (const wchar_t* name : {L"Season", L"Plant", L"Date/time 3", L"Alarm 4", L"Image 6"}) {
        const RECT r = fieldNamed(name)->getRect();
        clickForm(QPoint(r.left + 3, r.top + 3));
    }
    EXPECT_EQ(fieldNamed(L"Season")->getField().taborder(), 0);
    EXPECT_EQ(fieldNamed(L"Image 6")->getField().taborder(), 4);
    clickTool(dataview::POINTER_TOOL_ID);
    fwktest::grabWidget(*frame, QStringLiteral("designer_drive"));

    // Three steps back and forth: each state is the one before it.
    std::vector<Entity> states = {shownForm()};
    // states[0] is the form before any undo, and states[i + 1] the form after undo number i, so
    // four states are held at the end. The inequality makes sure that every undo really changed
    // something.
    for (int i = 0; i < 3; ++i) {
        frame->executeCommand(ID_UNDO);
        states.push_back(shownForm());
        EXPECT_NE(states[i + 1], states[i]) << "undo " << i;
    }
    // Runs back through the same list: after three undos the form is at states[3], and the redos
    // must give states[2], states[1] and states[0].
    for (int i = 2; i >= 0; --i) {
        frame->executeCommand(ID_REDO);
        EXPECT_EQ(shownForm(), states[i]) << "redo back to state " << i;
    }
    Entity beforeSave = shownForm();

    // Saved: the form through the view, then the database.
    frame->executeCommand(ID_SAVE);
    settle();
    EXPECT_FALSE(data.isModified());
    EXPECT_FALSE(form().isModified(zrcommon::ZRBitMask()));
    const Entity saved = form().getWorkingEntity();
    ASSERT_NE(saved.defid, -1) << "the new form got its id when stored";
    // Storing gives the form its id, which the snapshot taken before could not have. Only the id
    // is carried over, so any other difference that == sees fails the next check.
    beforeSave.defid = saved.defid;
    EXPECT_TRUE(saved == beforeSave) << "stored as shown";

    // Renamed in the form grid beside the forms list, the database saved again.
    frame->executeCommand(ID_EXIT_DESIGNER);
    ASSERT_FALSE(view().isFormShown());
    // Finds the row by the form's id, not its name, so it works both before and after the rename.
    // If no row has the id, nothing is clicked and the checks that follow fail.
    const auto clickFormRow = [this](int formId) {
        edit_mode::EntityDefsList& list = *view().getFormsList();
        for (int row = 0; row < list.getRowCount(); ++row)
            if (static_cast<int>(list.getItemIdentifier(row)) == formId)
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                  list.visualRect(list.model()->index(row, 0)).center());
    };
    clickFormRow(saved.defid);
    auto* formPane = qobject_cast<edit_mode::EntityView*>(designer().getRightPane());
    ASSERT_NE(formPane, nullptr);
    typeInCell(*formPane->getGrid(), edit_mode::EntityListCtrl::ROW_NAME, QStringLiteral("Garden"));
    // The rename reaches the Data as soon as the cell is committed; the save after it is what
    // brings it into the file.
    EXPECT_EQ(data.getEntityDef(saved.defid).name, L"Garden");
    frame->executeCommand(ID_SAVE);
    settle();
    EXPECT_FALSE(data.isModified());

    // The designer opens the renamed form as designed.
    clickFormRow(saved.defid);
    frame->executeCommand(ID_EDIT);
    ASSERT_TRUE(view().isFormShown());
    const Entity designed = form().getWorkingEntity();
    // The form as it was before saving, with the stored id and the new name, is all that should
    // differ: the rename must leave the fields as designed.
    Entity expected = beforeSave;
    expected.name = L"Garden";
    EXPECT_TRUE(designed == expected);

    // Closed and reopened.
    auto question = fwktest::answerNextBox(QMessageBox::Yes);
    frame->executeCommand(ID_FILE_CLOSE);
    settle();
    // The box was answered while the command ran; its text is kept by the handler and can be
    // compared afterwards.
    EXPECT_EQ(question->text, QStringLiteral("Do you want to close the database?"));
    ASSERT_FALSE(data.isOpen());
    frame->getDatabaseLifeCycle()->openDatabase(path, false);
    settle();
    ASSERT_TRUE(data.isOpen());

    Entity stored = data.getEntityDefByName(L"Garden");
    // An id of -1 marks a form that is not stored, so this stops the test if the name was not
    // found.
    ASSERT_NE(stored.defid, -1);
    EXPECT_TRUE(stored == designed);
    EXPECT_EQ(xmlText(stored), xmlText(designed));
    EXPECT_EQ(stored.fields.size(), 6u);
    // The fields are keyed by their order id, which follows the order of placing from 0 and not
    // the tab order. Plant, placed second, is at 1; Season, placed fifth, is at 4 although its tab
    // number is 0.
    EXPECT_EQ(stored.fields.at(1).name(), L"Plant");
    EXPECT_TRUE(stored.fields.at(1).style() & dataengine::STYLE_REQUIRED);
    EXPECT_EQ(stored.fields.at(4).value_collection().getDisplayText(dataengine::TYPE_TEXT), L"Spring, Summer");

    // The designer shows the same fields.
    switchToDesign();
    clickFormRow(stored.defid);
    frame->executeCommand(ID_EDIT);
    ASSERT_TRUE(view().isFormShown());
    // Keyed by order id like the stored fields, so the comparison does not depend on the order in
    // which the form lists its controls.
    Entity::FieldMap shownFields;
    for (const dataview::FieldCtrl* control : form().getFieldControls())
        shownFields[control->getField().orderid()] = control->getField();
    EXPECT_EQ(shownFields, stored.fields);
}
// A form begun in the designer keeps the creation date the designer showed; each save is its modification.
TEST_F(FormDesignerDriveTest, ANewFormKeepsTheCreationDateItWasBegunWith)
{
    // Starts the clock 30 days back, 2,592,000 seconds, so a date taken from the real time could
    // not pass for the expected one. The source reads this variable by reference: time stands
    // still until the test changes it.
    std::int64_t now = zrplatform::Clock::now() - 86400 * 30;
    zrplatform::Clock::setSource([&now] { return now; });
    // Only a guard: a shared_ptr with a deleter runs it even for a null pointer, so the system
    // clock returns when the test ends, also after a failed ASSERT. Being declared after the
    // variable, it is destroyed first, and the source never reads a variable that is gone.
    const std::shared_ptr<void> systemClock(nullptr, [](void*) { zrplatform::Clock::setSource({}); });
    const auto dateText = [&] {
        return QString::fromStdWString(zrcommon::formatDateTime(data.getProperties()->getDateTimeMask(),
                                                                zrcommon::getCurrentTime()));
    };
    ASSERT_NO_FATAL_FAILURE(beginNewForm(QStringLiteral("Plot")));
    const QString begun = dateText();
    auto* title = view().findChild<dataview::TitleBar*>();
    EXPECT_EQ(title->text(), QStringLiteral("Plot, created: %1, last modified: %1").arg(begun));

    // An hour later a field is placed and the form saved.
    now += 3600;
    clickTool(dataview::EDITBOX_TOOL_ID);
    clickForm({20, 40});
    clickTool(dataview::POINTER_TOOL_ID);
    frame->executeCommand(ID_SAVE);
    settle();
    const QString saved = dateText();
    // If the date mask did not show the hour's difference, both texts would be equal and the
    // checks below could not tell creation from modification.
    ASSERT_NE(saved, begun);
    EXPECT_EQ(title->text(), QStringLiteral("Plot, created: %1, last modified: %2").arg(begun, saved));
    frame->executeCommand(ID_EXIT_DESIGNER);
    edit_mode::EntityDefsList& list = *view().getFormsList();
    // Without this flag a list lacking the form would pass, since the checks in the loop run only
    // for a matching row. Column 1 is the creation date and column 2 the last modification.
    bool listed = false;
    for (int row = 0; row < list.getRowCount(); ++row)
        if (list.model()->index(row, 0).data().toString() == QStringLiteral("Plot")) {
            listed = true;
            EXPECT_EQ(list.model()->index(row, 1).data().toString(), begun);
            EXPECT_EQ(list.model()->index(row, 2).data().toString(), saved);
        }
    EXPECT_TRUE(listed);
}

// Labels of a million characters, from a damaged file: in the designer a label is titled, and fitted by the toolbar's
// button, by its first line's worth of characters, as a label of just those is.
TEST_F(FormDesignerDriveTest, AHugeLabelIsTitledAndFittedByItsFirstCharacters)
{
    const std::wstring first =
        fwktest::repeatedText(L"label ", zrgui::MAX_CELL_CHARACTERS).substr(0, zrgui::MAX_CELL_CHARACTERS);
    // Both labels begin with the same characters and differ only in what follows, so a title or a
    // fit that uses just the first ones must come out alike for the two.
    const std::wstring huge = first + fwktest::repeatedText(L"more ", 1000000);
    const std::wstring labelled = folder.wide("Labels.fwx");
    {
        // Written by a Data of its own in an inner scope, so that it is gone before the frame
        // opens the file.
        dataengine::Data writer(true);
        Entity labels(L"Labels");
        labels.addField(huge, dataengine::TYPE_TEXT, dataengine::REP_LABEL, 0, RECT{10, 10, 60, 30}, false);
        labels.addField(first, dataengine::TYPE_TEXT, dataengine::REP_LABEL, 0, RECT{10, 50, 60, 70}, false);
        writer.saveEntityDef(labels);
        ASSERT_EQ(writer.runUpdate(true, labelled), 0);
    }
    frame->getDatabaseLifeCycle()->openDatabase(labelled, false);
    settle();
    ASSERT_TRUE(data.isOpen());
    switchToDesign();
    edit_mode::EntityDefsList& list = *view().getFormsList();
    ASSERT_EQ(list.getRowCount(), 1);
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    ASSERT_TRUE(view().isFormShown());

    // The first label's rectangle starts at (10, 10), so this point lies 3 pixels inside the huge
    // one.
    clickForm(QPoint(13, 13));
    auto* pane = qobject_cast<edit_mode::FieldView*>(designer().getRightPane());
    ASSERT_NE(pane, nullptr);
    const QString title = pane->getTitleBar()->text();
    // Compared inside EXPECT_TRUE so that a failure prints the title's length and not the long
    // texts.
    EXPECT_TRUE(title == QStringLiteral("Label: ") + QString::fromStdWString(first)) << title.size() << " characters";

    clickDesignerButton(ID_ADJUST_LABELS);
    const RECT fitted = fieldNamed(huge)->getRect();
    const RECT fittedFirst = fieldNamed(first)->getRect();
    // Both labels start out 50 wide and 20 high, so equal sizes alone would also hold if the
    // button did nothing. A width above 50 shows that the fitting took place.
    EXPECT_GT(rectWidth(fittedFirst), 50);
    EXPECT_EQ(rectWidth(fitted), rectWidth(fittedFirst));
    EXPECT_EQ(rectHeight(fitted), rectHeight(fittedFirst));
    fwktest::grabWidget(*frame, QStringLiteral("designer_huge_label"));
}

} // namespace

namespace {

// After an edit in the field grid, and for every field selected later, no row of the grid stays highlighted.
TEST_F(FormDesignerDriveTest, TheFieldGridsHighlightDoesNotOutliveTheEdit)
{
    ASSERT_NO_FATAL_FAILURE(beginNewForm(QStringLiteral("Plot")));
    clickTool(dataview::EDITBOX_TOOL_ID);
    clickForm({20, 40});
    clickTool(dataview::COMBOBOX_TOOL_ID);
    clickForm({20, 100});
    clickTool(dataview::POINTER_TOOL_ID);
    select({L"Editbox 1"});
    typeInCell(fieldGrid(), edit_mode::FieldListCtrl::ROW_NAME, QStringLiteral("Plant"));
    ASSERT_NE(fieldNamed(L"Plant"), nullptr);
    fwktest::grabWidget(*frame, QStringLiteral("designer_grid_after_edit"));
    EXPECT_FALSE(fieldGrid().selectionModel()->hasSelection()) << "after the edit";
    select({L"Combo 2"});
    EXPECT_FALSE(fieldGrid().selectionModel()->hasSelection()) << "another field selected";
    // The grid must have been refilled for the newly selected field; an empty selection alone
    // would not show that.
    EXPECT_EQ(fieldGrid().getValueStr(edit_mode::FieldListCtrl::ROW_NAME, 1), QStringLiteral("Combo 2"));
}

// The pointer resting on a designer button puts its prompt in the status bar; the panes stay.
TEST_F(FormDesignerDriveTest, AButtonsPromptLeavesTheStatusBarsPanesShown)
{
    ASSERT_NO_FATAL_FAILURE(beginNewForm(QStringLiteral("Plot")));
    auto* bar = frame->findChild<StatusBar*>();
    ASSERT_NE(bar, nullptr);
    zrgui::ZRTrueColorToolBar* toolBar = view().getDesignerToolBar();
    QWidget* undo = toolBar->widgetForAction(view().getToolBarAction(toolBar, ID_UNDO));
    QTest::mouseMove(undo, undo->rect().center());
    const QString prompt = QStringLiteral("Undo the last action");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->paneText(StatusBar::PANE_DATE_TIME) == prompt; }, 5000));
    fwktest::grabWidget(*frame, QStringLiteral("designer_prompt_in_status_bar"));
    // In Qt a temporary status bar message hides the ordinary widgets. The prompt therefore has to
    // be in the date and time pane, with the other labels visible and no current message.
    for (QLabel* pane : bar->findChildren<QLabel*>())
        EXPECT_TRUE(pane->isVisible()) << pane->text().toStdString();
    EXPECT_FALSE(bar->paneText(StatusBar::PANE_FILE).isEmpty());
    EXPECT_TRUE(bar->currentMessage().isEmpty());
    // Moved on to the form: the date and time again.
    QTest::mouseMove(form().viewport(), QPoint(200, 200));
    // The wait is for the prompt to go; the check after it makes sure the pane was filled again
    // and not just emptied.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->paneText(StatusBar::PANE_DATE_TIME) != prompt; }, 5000));
    EXPECT_FALSE(bar->paneText(StatusBar::PANE_DATE_TIME).isEmpty());
}

TEST_F(FormDesignerDriveTest, UndoAndRedoAfterANewFormWasSavedStoreThatFormAgainNotACopy)
{
    frame->getDatabaseLifeCycle()->openDatabase(path, false);
    settle();
    ASSERT_TRUE(data.isOpen());
    // Counted before the form is begun, so the checks do not depend on how many forms the created
    // database already has.
    const size_t formsBefore = data.getEntityDefs().size();
    switchToDesign();
    startNewForm(QStringLiteral("Plot"));
    clickTool(dataview::EDITBOX_TOOL_ID);
    clickForm(QPoint(20, 40));
    clickTool(dataview::LABEL_TOOL_ID);
    clickForm(QPoint(20, 10));
    clickTool(dataview::POINTER_TOOL_ID);
    ASSERT_EQ(form().getFieldControls().size(), 2u);

    pressSave();
    const Entity first = form().getWorkingEntity();
    ASSERT_NE(first.defid, -1);

    // Each step back or forth is then saved, the database with it.
    struct Step {
        UINT command;
        size_t fields;
    };
    // The form has two fields, so the steps lead to 1, 0, 1 and 2 fields. Saving after each one
    // must update the form under the id of its first save, which keeps the number of forms at one
    // more than before.
    for (const Step& step : {Step{ID_UNDO, 1}, Step{ID_UNDO, 0}, Step{ID_REDO, 1}, Step{ID_REDO, 2}}) {
        clickDesignerButton(step.command);
        ASSERT_EQ(form().getFieldControls().size(), step.fields) << step.command;
        // A step taken after a save is a change again, even when it leads back to a state that was
        // saved earlier.
        EXPECT_TRUE(form().isModified(zrcommon::ZRBitMask())) << step.command;
        pressSave();
        EXPECT_EQ(form().getWorkingEntity().defid, first.defid) << step.command;
        EXPECT_EQ(data.getEntityDefs().size(), formsBefore + 1) << step.command;
    }
    // Back to the form as the new-form dialog gave it, which had no creation date yet.
    clickDesignerButton(ID_UNDO);
    clickDesignerButton(ID_UNDO);
    ASSERT_TRUE(form().getFieldControls().empty());
    pressSave();
    ASSERT_FALSE(form().isModified(zrcommon::ZRBitMask()));
    frame->executeCommand(ID_EXIT_DESIGNER);
    ASSERT_FALSE(view().isFormShown());
    auto question = fwktest::answerNextBox(QMessageBox::Yes);
    frame->executeCommand(ID_FILE_CLOSE);
    settle();
    ASSERT_FALSE(data.isOpen());
    frame->getDatabaseLifeCycle()->openDatabase(path, false);
    settle();
    ASSERT_TRUE(data.isOpen());

    int plots = 0;
    // Counts by name, as a copy stored under another id would not show when the form is looked up
    // by its first id.
    for (const Entity& stored : data.getEntityDefs())
        plots += stored.name == L"Plot" ? 1 : 0;
    EXPECT_EQ(plots, 1);
    const Entity stored = data.getEntityDef(first.defid);
    EXPECT_EQ(stored.name, L"Plot");
    EXPECT_TRUE(stored.fields.empty()) << "the last state saved";
    // The last state saved goes back to before the first save, yet the stored form must keep the
    // creation date that save recorded.
    EXPECT_EQ(stored.creationdate, first.creationdate);
}

// Design and Preview on the toolbar: the buttons and the file pane show the mode chosen as soon as the click
// has been handled.
TEST_F(FormDesignerDriveTest, TheToolbarShowsTheChosenModeAtOnce)
{
    frame->getDatabaseLifeCycle()->openDatabase(path, false);
    settle();
    auto* toolBar = frame->findChild<zrgui::ZRTrueColorToolBar*>(QStringLiteral("standardToolBar"));
    ASSERT_NE(toolBar, nullptr);
    QToolButton* design = fwktest::toolButton(*toolBar, QStringLiteral("Design"));
    QToolButton* preview = fwktest::toolButton(*toolBar, QStringLiteral("Preview"));
    ASSERT_TRUE(design && preview);
    auto* bar = frame->findChild<StatusBar*>();
    ASSERT_NE(bar, nullptr);
    // The button of the current mode is the disabled one. The database opens in preview, so at
    // first only Design can be clicked.
    ASSERT_TRUE(design->isEnabled());
    ASSERT_FALSE(preview->isEnabled());

    // No settle() or wait follows the click: the mode view and the buttons must already be right
    // when it returns.
    QTest::mouseClick(design, Qt::LeftButton);
    ASSERT_NE(qobject_cast<edit_mode::EditSplitterWnd*>(frame->getModeView()), nullptr);
    fwktest::grabWidget(*frame, QStringLiteral("designer_chosen_on_the_toolbar"));
    EXPECT_FALSE(design->isEnabled());
    EXPECT_TRUE(preview->isEnabled());
    const QString filePane = bar->paneText(StatusBar::PANE_FILE);
    // Only the beginning is compared, because the loading time that follows varies. "Garden" is
    // the file's name without its extension.
    EXPECT_TRUE(filePane.startsWith(QStringLiteral("Garden (loaded in "))) << filePane.toStdString();

    QTest::mouseClick(preview, Qt::LeftButton);
    ASSERT_NE(qobject_cast<preview_mode::ListTreeSplitter*>(frame->getModeView()), nullptr);
    EXPECT_TRUE(design->isEnabled());
    EXPECT_FALSE(preview->isEnabled());
}

} // namespace
