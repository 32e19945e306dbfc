// The design mode's splitter and edit view: the two faces and their toolbars, which commands are enabled
// when, the tools, and what closing an open form asks and does.
#include "tests/dataview/FormTestSupport.h"
#include "tests/edit_mode/DesignTestSupport.h"

#include "dataengine/FieldTypes.h"
#include "common/ZRBitMask.h"
#include "dataview/DataDialog.h"
#include "dataview/DesignTools.h"
#include "dataview/TitleBar.h"
#include "edit_mode/EditSplitterWnd.h"
#include "edit_mode/EditView.h"
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityView.h"
#include "edit_mode/FieldListCtrl.h"
#include "edit_mode/FieldView.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/PreviewHost.h"
#include "zrgui/ZRTitleBarCtrl.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrgui/listctrl/ZRCell.h"
#include "zrgui/listctrl/ZRListComboCtrl.h"
#include "zrgui/listctrl/ZRListEditCtrl.h"

#include <QAction>
#include <QActionGroup>
#include <QTest>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <set>

namespace {

using namespace formtest;
using edit_mode::EditSplitterWnd;
using edit_mode::EditView;
using zrplatform::CommandState;

// Takes the place of the host that the splitter wants by reference. Settings listeners are
// dropped, so no settings notice comes to a window through it, and callers of getThreadPool get
// null.
class NoHost : public preview_mode::PreviewHost {
public:
    void addSettingsListener(zrplatform::HWND) override {}
    void removeSettingsListener(zrplatform::HWND) override {}
    zrcommon::ThreadPool* getThreadPool() const override { return nullptr; }
};

// The command numbers as the tests hand them to executeCommand, onUpdateCommand and
// getToolBarAction. They are written out here, so they have to stay equal to the numbers the edit
// view answers to.
enum : unsigned {
    ID_NEW = 32771, ID_DELETE = 32780, ID_SAVE = 32781, ID_EDIT = 33908, ID_EXIT = 34056, ID_UNDO = 57643,
    ID_REDO = 57644, ID_ALIGN_LEFT = 32788, ID_ALIGN_RIGHT = 32790, ID_EVEN_WIDTHS = 32792, ID_EVEN_VERTICAL_SPACING = 32796,
    ID_FILE_TOOL = 33905
};

// Stores two forms, Contact and Other, before the splitter is made, so each test starts on the
// forms list with two rows. Tests that need the designer go there through openContact.
class EditViewTest : public FormTest {
protected:
    EditViewTest()
    {
        // Comes before the first save, because the data engine announces its changes through the
        // thread's dispatcher.
        designtest::useMessageDispatcher();
        dataengine::initFieldTypeNames();
        contact = makeContactForm();
        data.saveEntityDef(contact);
        Entity other(L"Other");
        data.saveEntityDef(other);
        splitter = std::make_unique<EditSplitterWnd>(data, host);
        splitter->resize(900, 420);
        splitter->show();
        // Runs the event loop for a moment, so that showing the window and the notices of the two
        // saves are dealt with before a test looks at the panes.
        QTest::qWait(30);
    }

    EditView* view() const { return splitter->getLeftPane(); }
    // The form window exists on the forms face too, where it is hidden, so this can be called
    // before a form is opened.
    DataDialog* form() const { return view()->getForm(); }

    // Selects the forms list's rows of the forms with these names.
    void selectForms(std::initializer_list<const wchar_t*> names)
    {
        // Goes by the name stored under each row's identifier, so the order of the rows does not
        // matter. An empty list just clears the selection, and a name that no form has is passed
        // over without a failure.
        edit_mode::EntityDefsList* list = view()->getFormsList();
        list->clearSelection();
        for (int row = 0; row < list->getRowCount(); ++row)
            for (const wchar_t* name : names)
                if (data.getEntityDef(static_cast<int>(list->getItemIdentifier(row))).name == name)
                    list->selectionModel()->select(list->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void openContact()
    {
        // Has to start from the forms face, since Edit works on the selected row. The ASSERT
        // leaves this helper but not the test that called it, so a failure here is followed by
        // failures in the test.
        selectForms({L"Contact"});
        view()->executeCommand(ID_EDIT);
        ASSERT_TRUE(view()->isFormShown());
    }

    bool enabled(unsigned id)
    {
        // The state starts with its defaults. A command that the splitter does not know is
        // reported by the EXPECT, rather than passing unnoticed with whatever the default happens
        // to be.
        CommandState state;
        EXPECT_TRUE(splitter->onUpdateCommand(id, state)) << id;
        return state.enabled;
    }

    void selectFields(std::initializer_list<int> orderIds)
    {
        // Starts from an empty selection and adds the fields one by one with Shift. The order of
        // the ids counts: the first one is the field that Even widths takes its measure from.
        form()->clearSelection(true);
        for (int id : orderIds) {
            // The field has to be on the form, as control gives null for one that is not. Three
            // pixels in from the corner is a point on the field itself.
            const RECT r = control(*form(), id)->getRect();
            QTest::mouseClick(form()->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(r.left + 3, r.top + 3));
        }
    }

    Entity contact;
    NoHost host;
    // Declared after host, so it is destroyed first: the splitter was given a reference to that
    // host.
    std::unique_ptr<EditSplitterWnd> splitter;
};

TEST_F(EditViewTest, TheFormsFaceOpensAFormInTheDesignerWithItsToolsAndTheFieldPane)
{
    EXPECT_TRUE(view()->getFormsList()->isVisible());
    EXPECT_FALSE(form()->isVisible());
    EXPECT_FALSE(view()->getDesignerToolBar()->isVisible());
    EXPECT_NE(qobject_cast<edit_mode::EntityView*>(splitter->getRightPane()), nullptr);
    EXPECT_EQ(view()->getFormsList()->getRowCount(), 2);
    // The message carries the address of this variable and the handler writes the mode into it;
    // the result 1 only says that the message was answered.
    int mode = 0;
    EXPECT_EQ(zrplatform::sendMessage(splitter->handle(), zrplatform::WM_APP_GET_MODE,
                                      reinterpret_cast<zrplatform::WPARAM>(&mode), 0),
              1);
    EXPECT_EQ(mode, 121);

    QStringList formsButtons;
    for (QAction* action : view()->getFormsToolBar()->actions())
        formsButtons.append(action->text());
    EXPECT_EQ(formsButtons, QStringList({"New", "Delete", "Edit"}));
    // Each forms button shows its picture above its name.
    for (QAction* action : view()->getFormsToolBar()->actions()) {
        auto* button = qobject_cast<QToolButton*>(view()->getFormsToolBar()->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull()) << action->text().toStdString();
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << action->text().toStdString();
    }
    fwktest::grabWidget(*view()->getFormsToolBar(), QStringLiteral("forms_toolbar"));

    openContact();
    EXPECT_FALSE(view()->getFormsList()->isVisible());
    EXPECT_TRUE(view()->getTitleBar()->isVisible());
    // The cast gives null for a pane of another class. That the new pane is a FieldView is
    // asserted in the next test.
    EXPECT_EQ(qobject_cast<edit_mode::EntityView*>(splitter->getRightPane()), nullptr) << "the field pane";
    EXPECT_EQ(form()->getFieldControls().size(), contact.fields.size());
    EXPECT_EQ(zrplatform::sendMessage(splitter->handle(), zrplatform::WM_APP_IS_FORM_SHOWN, 0, 0), 1);

    // The eight tools are check buttons of one exclusive group, the pointer checked; neither Save nor the
    // file tool has a button.
    zrgui::ZRTrueColorToolBar* toolBar = view()->getDesignerToolBar();
    const int tools[] = {dataview::POINTER_TOOL_ID, dataview::TAB_ORDER_TOOL_ID, dataview::LABEL_TOOL_ID,
                         dataview::EDITBOX_TOOL_ID, dataview::DATETIME_TOOL_ID, dataview::ALARM_TOOL_ID,
                         dataview::COMBOBOX_TOOL_ID, dataview::PICTURE_TOOL_ID};
    QActionGroup* group = nullptr;
    for (int tool : tools) {
        QAction* action = view()->getToolBarAction(toolBar, static_cast<unsigned>(tool));
        ASSERT_NE(action, nullptr) << tool;
        EXPECT_TRUE(action->isCheckable());
        EXPECT_EQ(action->isChecked(), tool == dataview::POINTER_TOOL_ID);
        // The first tool's group becomes the one that the following tools are compared with.
        group = group == nullptr ? action->actionGroup() : group;
        EXPECT_EQ(action->actionGroup(), group);
    }
    // Tools without a group would all have passed the comparison in the loop, since null equals
    // null; this rules that out.
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(view()->getToolBarAction(toolBar, ID_SAVE), nullptr);
    EXPECT_EQ(view()->getToolBarAction(toolBar, ID_FILE_TOOL), nullptr);
    EXPECT_EQ(view()->getToolBarAction(toolBar, dataview::EDITBOX_TOOL_ID)->toolTip(),
              QStringLiteral("Insert an edit box field"));

    // A click on a tool button makes it the form window's tool, alone checked.
    auto* button = qobject_cast<QToolButton*>(
        toolBar->widgetForAction(view()->getToolBarAction(toolBar, dataview::ALARM_TOOL_ID)));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(form()->getTool(), dataview::ALARM_TOOL_ID);
    EXPECT_FALSE(view()->getToolBarAction(toolBar, dataview::POINTER_TOOL_ID)->isChecked());
    fwktest::grabWidget(*splitter, QStringLiteral("designer_face"));

    // Only the pointer may be asked for by message.
    zrplatform::sendMessage(view()->handle(), zrplatform::WM_APP_SET_DESIGN_TOOL, dataview::LABEL_TOOL_ID, 0);
    EXPECT_EQ(form()->getTool(), dataview::ALARM_TOOL_ID);
    zrplatform::sendMessage(view()->handle(), zrplatform::WM_APP_SET_DESIGN_TOOL, dataview::POINTER_TOOL_ID, 0);
    EXPECT_EQ(form()->getTool(), dataview::POINTER_TOOL_ID);
    EXPECT_TRUE(view()->getToolBarAction(toolBar, dataview::POINTER_TOOL_ID)->isChecked());
}

TEST_F(EditViewTest, TheFieldPaneShowsTheSurfaceSelectionAndItsEditsChangeTheFields)
{
    // The grid's editors work with the keyboard focus, which Qt gives to a widget only in the
    // active window.
    splitter->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(splitter.get()));
    openContact();
    auto* pane = qobject_cast<edit_mode::FieldView*>(splitter->getRightPane());
    ASSERT_NE(pane, nullptr);
    edit_mode::FieldListCtrl& grid = *pane->getGrid();
    // Both helpers ask the grid at each call, because its rows are filled anew whenever the
    // selection or a field changes. Column 1 holds the values.
    const auto shown = [&](int row) { return grid.model()->index(row, 1).data().toString(); };
    const auto cellCentre = [&](int row) { return grid.visualRect(grid.model()->index(row, 1)).center(); };
    EXPECT_FALSE(grid.getCellHandler(edit_mode::FieldListCtrl::ROW_NAME, 1)->isEnabled()) << "nothing selected yet";

    // One field clicked on the surface: the grid shows it.
    const RECT name = control(*form(), NAME)->getRect();
    QTest::mouseClick(form()->viewport(), Qt::LeftButton, {}, QPoint(name.left + 3, name.top + 3));
    EXPECT_EQ(pane->getTitleBar()->text(), QStringLiteral("EditBox: Name"));
    EXPECT_EQ(shown(edit_mode::FieldListCtrl::ROW_NAME), QStringLiteral("Name"));
    EXPECT_EQ(shown(edit_mode::FieldListCtrl::ROW_REQUIRED), QStringLiteral("True"));
    EXPECT_EQ(shown(edit_mode::FieldListCtrl::ROW_TAB_ORDER), QStringLiteral("2"));

    // A second one added with Shift: what the two share, the differing names left empty.
    const RECT notes = control(*form(), NOTES)->getRect();
    QTest::mouseClick(form()->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(notes.left + 3, notes.top + 3));
    EXPECT_EQ(pane->getTitleBar()->text(), QStringLiteral("<Multiple fields>"));
    EXPECT_EQ(shown(edit_mode::FieldListCtrl::ROW_NAME), QString());
    EXPECT_EQ(shown(edit_mode::FieldListCtrl::ROW_FIELD_TYPE), QStringLiteral("EditBox"));

    // Align chosen in the grid goes to both fields on the surface.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(edit_mode::FieldListCtrl::ROW_ALIGN));
    // The combo box is looked for under the grid's viewport after the click, as the click on the
    // cell is what opens it.
    auto* combo = grid.viewport()->findChild<zrlistctrl::ZRListComboCtrl*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Left"));
    // One step down goes from Left to Right, and Return ends the editing, which sends the value to
    // the fields.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(control(*form(), NAME)->getField().alignment(), dataengine::ALIGN_RIGHT);
    EXPECT_EQ(control(*form(), NOTES)->getField().alignment(), dataengine::ALIGN_RIGHT);
    EXPECT_EQ(shown(edit_mode::FieldListCtrl::ROW_ALIGN), QStringLiteral("Right")) << "the grid filled anew";
    // Filling the grid anew must not cost the surface its selection, or the next edit would reach
    // fewer fields.
    EXPECT_EQ(form()->getSelection().size(), 2u);

    // A name typed in the grid renames the one selected field; the step can be undone.
    QTest::mouseClick(form()->viewport(), Qt::LeftButton, {}, QPoint(name.right + 50, name.bottom + 200));
    EXPECT_FALSE(grid.getCellHandler(edit_mode::FieldListCtrl::ROW_NAME, 1)->isEnabled()) << "selection emptied";
    QTest::mouseClick(form()->viewport(), Qt::LeftButton, {}, QPoint(name.left + 3, name.top + 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(edit_mode::FieldListCtrl::ROW_NAME));
    auto* edit = grid.viewport()->findChild<zrlistctrl::ZRListEditCtrl*>();
    ASSERT_NE(edit, nullptr);
    // Without this the typed letters would be mixed with the old name instead of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Surname"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(control(*form(), NAME)->getField().name(), L"Surname");
    EXPECT_EQ(pane->getTitleBar()->text(), QStringLiteral("EditBox: Surname"));
    fwktest::grabWidget(*splitter, QStringLiteral("designer_field_pane"));
    // Undo does more than put the name back: the field has to be selected again as well, since the
    // grid shows what is selected.
    view()->executeCommand(ID_UNDO);
    EXPECT_EQ(control(*form(), NAME)->getField().name(), L"Name");
    EXPECT_EQ(shown(edit_mode::FieldListCtrl::ROW_NAME), QStringLiteral("Name")) << "the undone selection shown";
}

TEST_F(EditViewTest, TheDesignerToolbarWrapsSoThatEveryButtonShowsAndWorks)
{
    openContact();
    zrgui::ZRTrueColorToolBar* toolBar = view()->getDesignerToolBar();
    // The buttons in the order of their actions, without the separators, which have no picture to
    // show or click.
    const auto buttons = [&] {
        std::vector<QWidget*> shown;
        for (QAction* action : toolBar->actions())
            if (!action->isSeparator())
                shown.push_back(toolBar->widgetForAction(action));
        return shown;
    };
    // The rows by their tops; every button shows, inside the toolbar and clear of the others.
    const auto rowTops = [&] {
        // Buttons of one row share the same top, so the set keeps one entry for each row and its
        // size is the number of rows.
        std::set<int> tops;
        const std::vector<QWidget*> shown = buttons();
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i]->isVisible()) << i;
            EXPECT_TRUE(toolBar->rect().contains(shown[i]->geometry())) << i;
            // Each button is compared with those before it, which covers each pair once.
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry())) << i << " " << j;
            tops.insert(shown[i]->y());
        }
        return tops;
    };
    const auto extensionShown = [&] {
        const QList<QToolButton*> all = toolBar->findChildren<QToolButton*>();
        return std::any_of(all.begin(), all.end(), [&](QToolButton* button) {
            return button->isVisible() && std::find(buttons().begin(), buttons().end(), button) == buttons().end();
        });
    };
    const auto resizeView = [&](int width) {
        // Changes the splitter by what the view lacks, counting on the left pane to take up the
        // difference. With a splitter of 900, a view of 500 and a wanted width of 640, the
        // splitter becomes 900 - 500 + 640 = 1040. The layout may need some turns of the event
        // loop, so the result tells whether the exact width came within five seconds.
        splitter->resize(splitter->width() - view()->width() + width, 420);
        return QTest::qWaitFor([&] { return view()->width() == width; }, 5000);
    };

    // Wide enough: one row of pictures without names.
    ASSERT_TRUE(resizeView(toolBar->sizeHint().width() + 20));
    EXPECT_EQ(rowTops().size(), 1u);
    EXPECT_FALSE(extensionShown());
    auto* exitButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(view()->getToolBarAction(toolBar, ID_EXIT)));
    ASSERT_NE(exitButton, nullptr);
    EXPECT_FALSE(exitButton->icon().isNull());
    EXPECT_EQ(exitButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Kept to compare with the height after the wrap.
    const int oneRow = toolBar->height();
    fwktest::grabWidget(*toolBar, QStringLiteral("designer_toolbar"));

    // The design mode 700 pixels wide, the field pane beside the form: the buttons that do not fit go on to a
    // second row, and the title bar and the form move down.
    splitter->resize(700, 420);
    ASSERT_TRUE(QTest::qWaitFor([&] { return splitter->width() == 700; }, 5000));
    const std::set<int> tops = rowTops();
    EXPECT_EQ(tops.size(), 2u);
    EXPECT_FALSE(extensionShown());
    EXPECT_EQ(toolBar->width(), view()->width());
    // More than half a row has to be added, so a few pixels of margin do not pass for a second
    // row. From a row of 30 pixels the height must go above 45.
    EXPECT_GT(toolBar->height(), oneRow + oneRow / 2);
    // In Qt bottom() is the last pixel row inside the rectangle. A toolbar from 0 with a height of
    // 60 has its bottom at 59, and the title bar starts at 60, with no gap and no overlap.
    EXPECT_EQ(view()->getTitleBar()->y(), toolBar->geometry().bottom() + 1);
    EXPECT_GT(form()->y(), view()->getTitleBar()->y());
    fwktest::grabWidget(*splitter, QStringLiteral("designer_toolbar_wrapped_700"));

    // A button of the second row works.
    QWidget* evenWidths = toolBar->widgetForAction(view()->getToolBarAction(toolBar, ID_EVEN_WIDTHS));
    // The set is sorted, so its last entry is the top of the lowest row.
    ASSERT_EQ(evenWidths->y(), *tops.rbegin()) << "the wrap moved Even widths to the second row";
    const auto widthOf = [&](int orderId) {
        const RECT r = control(*form(), orderId)->getRect();
        return r.right - r.left;
    };
    selectFields({NAME, BORN});
    // If the widths were equal from the start, the check after the click would hold without the
    // command having done anything.
    ASSERT_NE(widthOf(BORN), widthOf(NAME));
    // Brings the buttons up to date with the new selection before the click, because a click on a
    // disabled button does nothing.
    view()->updateCommandUI();
    QTest::mouseClick(evenWidths, Qt::LeftButton);
    EXPECT_EQ(widthOf(BORN), widthOf(NAME)) << "Born takes the width of Name, the first selected";
}

TEST_F(EditViewTest, EachToolShowsItsCursorOverTheForm)
{
    openContact();
    struct Case {
        int tool;
        const char* picture; // none: the default arrow
    };
    // The pointer comes last, after tools that set a picture, so its case shows that the picture
    // is taken away again.
    const Case cases[] = {
        {dataview::LABEL_TOOL_ID, ":/fwk/cursor/167.svg"},     {dataview::EDITBOX_TOOL_ID, ":/fwk/cursor/168.svg"},
        {dataview::TAB_ORDER_TOOL_ID, ":/fwk/cursor/169.svg"}, {dataview::ALARM_TOOL_ID, ":/fwk/cursor/170.svg"},
        {dataview::COMBOBOX_TOOL_ID, ":/fwk/cursor/171.svg"},  {dataview::DATETIME_TOOL_ID, ":/fwk/cursor/172.svg"},
        {dataview::PICTURE_TOOL_ID, ":/fwk/cursor/207.svg"},   {dataview::POINTER_TOOL_ID, nullptr},
    };
    QWidget* surface = form()->viewport();
    std::vector<QImage> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        zrgui::ZRTrueColorToolBar* toolBar = view()->getDesignerToolBar();
        QTest::mouseClick(toolBar->widgetForAction(view()->getToolBarAction(toolBar, static_cast<unsigned>(c.tool))),
                          Qt::LeftButton);
        ASSERT_EQ(form()->getTool(), c.tool);
        if (c.picture == nullptr) {
            // Qt keeps this attribute set while a widget has a cursor of its own. Cleared, it
            // shows that the cursor was unset and the arrow is the inherited one.
            EXPECT_FALSE(surface->testAttribute(Qt::WA_SetCursor));
            EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor);
            continue;
        }
        const QImage expected = QPixmap(QString::fromLatin1(c.picture)).toImage();
        // A resource path that does not load gives a null image, and comparing with that would say
        // nothing about the picture.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(surface->cursor().shape(), Qt::BitmapCursor);
        const QImage shown = surface->cursor().pixmap().toImage();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(surface->cursor().hotSpot(), QPoint(0, 0)) << "the arrow's tip";
        for (const QImage& other : seen)
            EXPECT_NE(shown, other) << "every tool has its own picture";
        seen.push_back(shown);
    }
    // A picture of the cursors side by side for looking at, with nothing asserted on it. Seven
    // tools have a picture, so the sheet is 224 by 32 pixels and is saved four times as large, 896
    // by 128.
    QImage sheet(32 * static_cast<int>(seen.size()), 32, QImage::Format_ARGB32);
    sheet.fill(QColor(0xe0, 0xf0, 0xd8));
    QPainter painter(&sheet);
    for (size_t i = 0; i < seen.size(); ++i)
        painter.drawImage(32 * static_cast<int>(i), 0, seen[i]);
    // The painter has to be done with the image before it is scaled and saved.
    painter.end();
    fwktest::saveGrab(sheet.scaled(sheet.size() * 4), QStringLiteral("design_tool_cursors"));

    // Saving shows the wait cursor for its time; the tool's comes back.
    view()->executeCommand(dataview::ALARM_TOOL_ID);
    const QImage alarm = surface->cursor().pixmap().toImage();
    ASSERT_TRUE(form()->save(zrcommon::ZRBitMask()));
    EXPECT_EQ(surface->cursor().pixmap().toImage(), alarm);

    // Over a resize handle the pointer shows the sizing cursor.
    view()->executeCommand(dataview::POINTER_TOOL_ID);
    selectFields({NAME});
    const RECT name = control(*form(), NAME)->getRect();
    // Four pixels outside the right edge at half height, where the handle for the width lies.
    QTest::mouseMove(surface, QPoint(name.right + 4, (name.top + name.bottom) / 2));
    EXPECT_EQ(surface->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(surface, QPoint(name.right + 150, name.bottom + 150));
    EXPECT_FALSE(surface->testAttribute(Qt::WA_SetCursor));
}

TEST_F(EditViewTest, CommandsAreEnabledByFaceSelectionAndTool)
{
    // What is expected after arrange has run. newEdit stands for both New and Edit, align for both
    // Align left and Even widths; the others stand for one command each.
    struct Row {
        const char* what;
        std::function<void()> arrange;
        bool newEdit, del, align, spacing, undo;
    };
    // The rows run in order and build on one another, so they cannot be moved freely. The right
    // alignment works on the three fields selected by the row before it, and it is the step that
    // keeps Undo enabled in the rows after it.
    const Row rows[] = {
        {"forms face, none selected", [&] { selectForms({}); }, true, false, false, false, false},
        {"forms face, one selected", [&] { selectForms({L"Other"}); }, true, true, false, false, false},
        {"forms face, two selected", [&] { selectForms({L"Other", L"Contact"}); }, true, false, false, false, false},
        {"designer, no field", [&] { openContact(); }, false, false, false, false, false},
        {"designer, one field", [&] { selectFields({NAME}); }, false, true, false, false, false},
        {"designer, two fields", [&] { selectFields({NAME, KIND}); }, false, true, true, false, false},
        {"designer, three fields", [&] { selectFields({NAME, KIND, BORN}); }, false, true, true, true, false},
        {"designer, three fields, aligned right", [&] { view()->executeCommand(ID_ALIGN_RIGHT); }, false, true, true,
         true, true},
        {"designer, tab order tool", [&] { view()->executeCommand(dataview::TAB_ORDER_TOOL_ID); }, false, false,
         false, false, true},
        {"designer, three fields, label tool",
         [&] {
             // The row before left the tab order tool on, so the pointer is taken up again to
             // select the fields. With the label tool chosen after that, Delete and the arranging
             // commands are off although three fields were just selected.
             view()->executeCommand(dataview::POINTER_TOOL_ID);
             selectFields({NAME, KIND, BORN});
             view()->executeCommand(dataview::LABEL_TOOL_ID);
         },
         false, false, false, false, true},
    };
    for (const Row& row : rows) {
        row.arrange();
        EXPECT_EQ(enabled(ID_NEW), row.newEdit) << row.what;
        EXPECT_EQ(enabled(ID_EDIT), row.newEdit) << row.what;
        EXPECT_EQ(enabled(ID_DELETE), row.del) << row.what;
        EXPECT_EQ(enabled(ID_ALIGN_LEFT), row.align) << row.what;
        EXPECT_EQ(enabled(ID_EVEN_WIDTHS), row.align) << row.what;
        EXPECT_EQ(enabled(ID_EVEN_VERTICAL_SPACING), row.spacing) << row.what;
        EXPECT_EQ(enabled(ID_UNDO), row.undo) << row.what;
        // Nothing is undone while the table runs, so Redo stays disabled in each row.
        EXPECT_FALSE(enabled(ID_REDO)) << row.what;
        EXPECT_TRUE(enabled(ID_EXIT)) << row.what;
    }
    // The right alignment is the one step to undo, as selecting fields and changing tools add
    // none. After a single Undo there is nothing left to undo and something to redo.
    view()->executeCommand(ID_UNDO);
    EXPECT_TRUE(enabled(ID_REDO));
    EXPECT_FALSE(enabled(ID_UNDO));

    // A disabled arrange command sent anyway does nothing.
    view()->executeCommand(dataview::POINTER_TOOL_ID);
    selectFields({NAME});
    const RECT name = control(*form(), NAME)->getRect();
    // Even widths needs at least two selected fields. Sent straight to the view, the command does
    // not pass the disabled button, so the view itself has to turn it away.
    view()->executeCommand(ID_EVEN_WIDTHS);
    EXPECT_EQ(control(*form(), NAME)->getRect(), name);
    // Delete reaches the selected fields on the designer face.
    view()->executeCommand(ID_DELETE);
    EXPECT_EQ(control(*form(), NAME), nullptr);
}

TEST_F(EditViewTest, ClosingAChangedFormAsksWhetherToApplyTheChanges)
{
    // One way of answering the question. result is what closeForm returns, and stored tells
    // whether the removal of the Name field reached the data engine.
    struct Case {
        const char* what;
        QMessageBox::StandardButton answer;
        bool removeStoredForm; // saving then fails
        int result;
        bool stored;
    };
    const Case cases[] = {
        {"Yes, saved", QMessageBox::Yes, false, EditView::CLOSE_DONE, true},
        {"Yes, saving fails", QMessageBox::Yes, true, EditView::CLOSE_CANCELLED, false},
        {"No", QMessageBox::No, false, EditView::CLOSE_DONE, false},
        {"Cancel", QMessageBox::Cancel, false, EditView::CLOSE_CANCELLED, false},
    };
    for (const Case& c : cases) {
        data.saveEntityDef(contact);
        // The list has to show the form just saved, because openContact finds it by its row.
        view()->getFormsList()->reload();
        openContact();
        selectFields({NAME});
        view()->executeCommand(ID_DELETE);
        // Removed only after the form was opened and changed, so that the save started by Yes no
        // longer finds a stored form.
        if (c.removeStoredForm)
            data.removeEntityDef(contact.defid);
        // Made right before the closing, so that its texts hold the messages of closeForm and not
        // those of earlier steps.
        ScriptedAnswerer answerer({c.answer});
        EXPECT_EQ(view()->closeForm(), c.result) << c.what;
        ASSERT_FALSE(answerer.texts.isEmpty()) << c.what;
        EXPECT_EQ(answerer.texts.front(), QStringLiteral("Apply changes?")) << c.what;
        // A cancelled closing leaves the designer as it was; a finished one brings back the forms
        // list.
        EXPECT_EQ(view()->isFormShown(), c.result == EditView::CLOSE_CANCELLED) << c.what;
        EXPECT_EQ(view()->getFormsList()->isVisible(), c.result == EditView::CLOSE_DONE) << c.what;
        // The stored form lacks Name after Yes and still has it after No and Cancel. Where the
        // form was removed there is nothing to read, so the messages are counted instead: the
        // question and the report of the failure.
        if (!c.removeStoredForm)
            EXPECT_EQ(data.getEntityDef(contact.defid).fields.count(NAME), c.stored ? 0u : 1u) << c.what;
        else
            EXPECT_EQ(answerer.texts.size(), 2) << "the failure is shown";
        // The rounds that end cancelled leave the form open. It is closed here without saving, so
        // that the next round can start from the forms list.
        if (view()->isFormShown()) {
            ScriptedAnswerer drop({QMessageBox::No});
            EXPECT_EQ(view()->closeForm(), EditView::CLOSE_DONE);
        }
        // What is stored no longer matches contact after these rounds, so the next one gets a
        // fresh form. After No and Cancel the stored form is unchanged and contact can be used
        // again.
        if (c.removeStoredForm || c.stored) {
            contact = makeContactForm();
        }
    }
    // An unchanged form closes without a question, and the right pane shows the forms again.
    openContact();
    // Has no answers ready; its list of texts must stay empty, which shows that no question came
    // up.
    ScriptedAnswerer none;
    EXPECT_EQ(zrplatform::sendMessage(splitter->handle(), zrplatform::WM_APP_QUERY_CLOSE_VIEW, 0, 0), 1);
    EXPECT_TRUE(none.texts.isEmpty());
    EXPECT_NE(qobject_cast<edit_mode::EntityView*>(splitter->getRightPane()), nullptr);
}

TEST_F(EditViewTest, DeletingAFormAsksWithItsCountAndRemovesItAndItsItems)
{
    // One form only, because Delete is disabled with two selected.
    selectForms({L"Other"});
    {
        // The block ends this answerer before the next one is made, so the two scripts do not
        // overlap.
        ScriptedAnswerer no({QMessageBox::No});
        view()->executeCommand(ID_DELETE);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_EQ(no.texts.front(), QStringLiteral("Do you really want to delete 1 data definition(s)?\nBe advised "
                                                   "that all items of the selected data type(s) will be removed as "
                                                   "well!"));
    }
    // After No both forms are still stored, and the selection is left for the second attempt.
    EXPECT_EQ(data.getEntityDefs().size(), 2u);
    {
        ScriptedAnswerer yes({QMessageBox::Yes});
        view()->executeCommand(ID_DELETE);
    }
    EXPECT_EQ(data.getEntityDefs().size(), 1u);
    // There is no reload here, so the command itself has to take the row out of the list.
    EXPECT_EQ(view()->getFormsList()->getRowCount(), 1);
}

} // namespace
