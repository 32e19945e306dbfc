/*
 * Shows one of two faces in the same area: the forms list with its toolbar, or the designer with
 * its toolbar, title bar and form. showForm() and closeForm() switch between them and tell the
 * enclosing splitter, which exchanges its right pane to match. Which face is up is read from the
 * form widget's visibility, not from a flag. Toolbar clicks, the frame's commands and the regular
 * button refresh share onUpdateCommand() for what is allowed and onCommand() for what is done.
 * Changes of properties and settings arrive in handleMessage().
 */
#include "edit_mode/EditView.h"

#include "common/ZRException.h"
#include "common/ZRBitMask.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "dataview/DataDialog.h"
#include "dataview/DesignTools.h"
#include "dataview/TitleBar.h"
#include "edit_mode/EntityDefsList.h"
#include "edit_mode/EntityDlg.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/qt/LogFontConversion.h"
#include "preview_mode/PreviewHost.h"
#include "zrgui/ZRMessageBox.h"
#include "zrgui/ZRTrueColorToolBar.h"
#include "zrgui/ZRWaitCursor.h"

#include <QAction>
#include <QActionGroup>
#include <QMessageBox>
#include <QResizeEvent>

static void initDesignerPictures()
{
    // The resources live in a static library, whose initialiser the linker would otherwise drop.
    Q_INIT_RESOURCE(DesignerPictures);
}

namespace edit_mode {

using namespace zrplatform;
using namespace dataview;

namespace {

// The toolbars' pictures, 16 pixels wide.
constexpr unsigned FORMS_BITMAP = 145;
constexpr unsigned DESIGNER_BITMAP = 137;
constexpr int BUTTON_WIDTH = 16;

// The same numbers reach onCommand() and onUpdateCommand() from the frame, so a value changed here
// has to change at the sender too.
enum : unsigned {
    ID_NEW = 32771,
    ID_DELETE = 32780,
    ID_SAVE = 32781,
    ID_EDIT = 33908,
    ID_RESET = 34039,
    ID_EXIT = 34056,
    ID_UNDO = 57643,
    ID_REDO = 57644,
    ID_ALIGN_LEFT = 32788,
    ID_ALIGN_TOP = 32789,
    ID_ALIGN_RIGHT = 32790,
    ID_ALIGN_BOTTOM = 32791,
    ID_EVEN_WIDTHS = 32792,
    ID_EVEN_HEIGHTS = 32793,
    ID_CENTER_VERTICALLY = 32794,
    ID_CENTER_HORIZONTALLY = 32795,
    ID_EVEN_VERTICAL_SPACING = 32796,
    ID_EVEN_HORIZONTAL_SPACING = 32797,
    ID_ADJUST_LABELS = 34054
};

// The string table of the designer's commands: the status prompt, "\n", the short name.
const char* commandText(unsigned id)
{
    // An unknown id gives an empty text, from which promptOf() and shortNameOf() both make an
    // empty string.
    switch (id) {
    case ID_NEW: return "Create a new item\nNew";
    case ID_EDIT: return "Edit selected item\nEdit";
    case ID_DELETE: return "Delete selected item(s)\nDelete";
    case ID_SAVE: return "Saves changes\nSave";
    case ID_EXIT: return "Exit\nExit";
    case ID_RESET: return "Reset\nReset";
    case ID_UNDO: return "Undo the last action\nUndo";
    case ID_REDO: return "Redo the previously undone action\nRedo";
    case POINTER_TOOL_ID: return "Arrow tool\nPointer";
    case TAB_ORDER_TOOL_ID: return "Tab order tool\nTab order";
    case LABEL_TOOL_ID: return "Insert a label field\nLabel";
    case EDITBOX_TOOL_ID: return "Insert an edit box field\nEdit box";
    case DATETIME_TOOL_ID: return "Insert a date/time field\nInsert a date/time field ";
    case ALARM_TOOL_ID: return "Insert an alarm field\nAlarm";
    case COMBOBOX_TOOL_ID: return "Insert a combo box field\nCombo box";
    case PICTURE_TOOL_ID: return "Insert a picture field\nInsert a picture field";
    case ID_ALIGN_LEFT: return "Align left\nAlign left";
    case ID_ALIGN_TOP: return "Align top\nAlign top";
    case ID_ALIGN_RIGHT: return "Align right\nAlign right";
    case ID_ALIGN_BOTTOM: return "Align bottom\nAlign bottom";
    case ID_CENTER_HORIZONTALLY: return "Center horizontally\nCenter horizontally";
    case ID_CENTER_VERTICALLY: return "Center vertically\nCenter vertically";
    case ID_EVEN_WIDTHS: return "Even widths\nEven widths";
    case ID_EVEN_HEIGHTS: return "Even heights\nEven heights";
    case ID_EVEN_VERTICAL_SPACING: return "Even vertical spacing\nEven vertical spacing";
    case ID_EVEN_HORIZONTAL_SPACING: return "Even horizontal spacing\nEven horizontal spacing";
    case ID_ADJUST_LABELS: return "Adjust label(s) size\nAdjust label(s) size";
    default: return "";
    }
}

QString promptOf(unsigned id)
{
    return QString::fromLatin1(commandText(id)).section(QLatin1Char('\n'), 0, 0);
}

QString shortNameOf(unsigned id)
{
    // Takes everything after the first line break: "Saves changes\nSave" gives "Save".
    return QString::fromLatin1(commandText(id)).section(QLatin1Char('\n'), 1);
}

// The arrange kind of an arrange command; -1 for any other command.
int arrangeKind(unsigned id)
{
    // The numbers are handed to DataDialog::arrangeFields(), and onUpdateCommand() tests for 6 and
    // 7, so they cannot be reordered here alone.
    switch (id) {
    case ID_ALIGN_LEFT: return 0;
    case ID_ALIGN_TOP: return 1;
    case ID_ALIGN_RIGHT: return 2;
    case ID_ALIGN_BOTTOM: return 3;
    case ID_CENTER_HORIZONTALLY: return 4;
    case ID_CENTER_VERTICALLY: return 5;
    case ID_EVEN_VERTICAL_SPACING: return 6;
    case ID_EVEN_HORIZONTAL_SPACING: return 7;
    case ID_EVEN_WIDTHS: return 8;
    case ID_EVEN_HEIGHTS: return 9;
    default: return -1;
    }
}

bool isTool(unsigned id)
{
    // The pointer and the tab order tool are named on their own because they insert no field and
    // so have no representation to be found by.
    return id == POINTER_TOOL_ID || id == TAB_ORDER_TOOL_ID || representationOfTool(static_cast<int>(id)) != 0;
}

QString productName()
{
    return QString::fromStdWString(dataengine::getProductName());
}

// The designer toolbar; 0 stands for a separator. Save and the file tool have no button.
const unsigned DESIGNER_BUTTONS[] = {ID_EXIT, ID_DELETE, 0, ID_UNDO, ID_REDO, 0, POINTER_TOOL_ID, TAB_ORDER_TOOL_ID,
                                     LABEL_TOOL_ID, EDITBOX_TOOL_ID, DATETIME_TOOL_ID, ALARM_TOOL_ID,
                                     COMBOBOX_TOOL_ID, PICTURE_TOOL_ID, ID_ALIGN_LEFT, ID_ALIGN_TOP,
                                     ID_ALIGN_RIGHT, ID_ALIGN_BOTTOM, 0, ID_CENTER_VERTICALLY,
                                     ID_CENTER_HORIZONTALLY, 0, ID_EVEN_WIDTHS, ID_EVEN_HEIGHTS, 0,
                                     ID_EVEN_VERTICAL_SPACING, ID_EVEN_HORIZONTAL_SPACING, 0, ID_ADJUST_LABELS};
// Each id here must also stand in DESIGNER_BUTTONS, because buildToolBars() and checkTool() look
// up its action on the designer toolbar and use it directly.
const int TOOL_IDS[] = {POINTER_TOOL_ID, LABEL_TOOL_ID, EDITBOX_TOOL_ID, TAB_ORDER_TOOL_ID,
                        ALARM_TOOL_ID,   DATETIME_TOOL_ID, COMBOBOX_TOOL_ID, PICTURE_TOOL_ID};

} // namespace

EditView::EditView(dataengine::Data& data, preview_mode::PreviewHost& host, QWidget* parent)
    : QWidget(parent), m_Data(data), m_Host(host), m_pForm(new DataDialog(this)),
      m_pTitleBar(new TitleBar(this, data)), m_pFormsList(new EntityDefsList(data, this)),
      m_pFormsToolBar(new zrgui::ZRTrueColorToolBar(this)), m_pDesignerToolBar(new zrgui::ZRTrueColorToolBar(this)),
      m_pToolGroup(new QActionGroup(this))
{
    m_pForm->setWindowTitle(QStringLiteral("DynamicDialog_EditMode"));
    m_pTitleBar->setWindowTitle(QStringLiteral("TitleBar"));
    // Both start hidden, so the view opens on the forms list.
    m_pForm->hide();
    m_pTitleBar->hide();
    m_Data.addListener(handle(), dataengine::DATA_EVENT_PROPERTIES);
    // The list is registered under its own handle, so changes of forms reach it without passing
    // through this view.
    m_Data.addListener(m_pFormsList->handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_FORMS);
    m_Host.addSettingsListener(handle());
    buildToolBars();
    connect(m_pFormsList, &QAbstractItemView::doubleClicked, this, [this] { openSelectedForm(); });
    connect(m_pFormsList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // The message carries the list's address; the receiver reads the selection from the list
        // itself.
        sendToSplitter(WM_APP_FORM_SELECTION_CHANGED, reinterpret_cast<WPARAM>(m_pFormsList), 0);
        updateCommandUI();
    });
    updateListFont();
    applyListColour();
    // Posted and not sent, so the list is filled only after construction has finished.
    postMessage(handle(), WM_APP_RELOAD_FORMS, 0, 0);
}

EditView::~EditView()
{
    // The list is a child widget and is deleted only after this body has run, so its handle can
    // still be used here to take it off the engine's listeners.
    m_Data.removeListener(m_pFormsList->handle());
    m_Data.removeListener(handle());
    m_Host.removeSettingsListener(handle());
}

void EditView::addButton(zrgui::ZRTrueColorToolBar* toolBar, unsigned id, bool withText)
{
    QAction* action = toolBar->addAction(shortNameOf(id));
    action->setData(id);
    action->setToolTip(promptOf(id));
    action->setStatusTip(promptOf(id));
    if (!withText)
        action->setIconText(shortNameOf(id));
    // A click goes through executeCommand() and not straight to onCommand(), so that the command's
    // state is asked once more before it runs.
    connect(action, &QAction::triggered, this, [this, id] { executeCommand(id); });
    m_Buttons.emplace_back(id, action);
}

void EditView::buildToolBars()
{
    for (unsigned id : {ID_NEW, ID_DELETE, ID_EDIT})
        addButton(m_pFormsToolBar, id, true);
    for (unsigned id : DESIGNER_BUTTONS) {
        if (id == 0)
            m_pDesignerToolBar->addSeparator();
        else
            addButton(m_pDesignerToolBar, id, false);
    }
    // Without its pictures the buttons show their short names.
    initDesignerPictures();
    m_pFormsToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pFormsToolBar->loadTrueColorToolBar(BUTTON_WIDTH, FORMS_BITMAP);
    m_pDesignerToolBar->loadTrueColorToolBar(BUTTON_WIDTH, DESIGNER_BITMAP);
    m_pDesignerToolBar->setWrapable(true);
    // In an exclusive group Qt unchecks the previous tool's button when another one is checked.
    m_pToolGroup->setExclusive(true);
    for (int id : TOOL_IDS) {
        QAction* action = getToolBarAction(m_pDesignerToolBar, static_cast<unsigned>(id));
        action->setCheckable(true);
        m_pToolGroup->addAction(action);
        m_ToolIds.push_back(id);
    }
    // Has to follow the loop, since checkTool() walks m_ToolIds, which the loop fills.
    checkTool(m_pForm->getTool());
    m_pDesignerToolBar->hide();
}

// ID_DELETE has a button on both toolbars, so the id alone does not identify an action: the
// toolbar must hold it as well. Null when the toolbar has no button for the id.
QAction* EditView::getToolBarAction(const zrgui::ZRTrueColorToolBar* toolBar, unsigned id) const
{
    for (const auto& [buttonId, action] : m_Buttons)
        if (buttonId == id && toolBar->actions().contains(action))
            return action;
    return nullptr;
}

void EditView::checkTool(int id)
{
    for (int tool : m_ToolIds) {
        QAction* action = getToolBarAction(m_pDesignerToolBar, static_cast<unsigned>(tool));
        // setChecked() emits toggled and not triggered, so marking a button here does not execute
        // its command again.
        if (action->isChecked() != (tool == id))
            action->setChecked(tool == id);
    }
}

// The refresh comes last because onUpdateCommand() reads the tool from the form: with a tool other
// than the pointer the arrange commands are disabled.
void EditView::selectTool(int id)
{
    checkTool(id);
    m_pForm->setTool(id);
    updateCommandUI();
}

bool EditView::isFormShown() const
{
    // isVisible() takes the ancestors into account, so the form counts as shown only while this
    // view and the windows around it are visible too.
    return m_pForm->isVisible();
}

// The direct parent is the splitter widget that lays out the panes, so the search climbs until it
// meets a MessageWindow. Only the nearest one gets the message, and its answer is dropped; with
// none above, nothing is sent.
void EditView::sendToSplitter(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (QWidget* window = parentWidget(); window != nullptr; window = window->parentWidget()) {
        if (auto* splitter = dynamic_cast<MessageWindow*>(window)) {
            sendMessage(splitter->handle(), message, wParam, lParam);
            return;
        }
    }
}

void EditView::executeCommand(unsigned id)
{
    CommandState state;
    // The button may still look enabled between two refreshes, so the state is worked out afresh.
    // A command that onUpdateCommand() does not know is let through to onCommand().
    if (onUpdateCommand(id, state) && !state.enabled)
        return;
    onCommand(id);
}

void EditView::updateCommandUI()
{
    for (const auto& [id, action] : m_Buttons) {
        CommandState state;
        // onUpdateCommand() writes the check mark for tools only; handing in the present one keeps
        // it unchanged for the other commands.
        state.checked = action->isChecked();
        if (!onUpdateCommand(id, state))
            continue;
        action->setEnabled(state.enabled);
        if (action->isCheckable() && action->isChecked() != state.checked)
            action->setChecked(state.checked);
    }
}

bool EditView::onUpdateCommand(UINT id, CommandState& state)
{
    const bool shown = isFormShown();
    const int selectedFields = static_cast<int>(m_pForm->getSelection().size());
    const bool pointer = m_pForm->getTool() == POINTER_TOOL_ID;
    switch (id) {
    case ID_NEW:
    case ID_EDIT:
        // On the designer face they would load a second form over the open one.
        state.enabled = !shown;
        return true;
    case ID_DELETE:
        // Fields can be deleted in any number, forms one at a time: with two rows selected in the
        // list the command is disabled.
        state.enabled = shown ? selectedFields >= 1 : m_pFormsList->getSelectedRows().size() == 1;
        return true;
    case ID_SAVE:
        state.enabled = shown && m_pForm->isModified(zrcommon::ZRBitMask());
        return true;
    // These stay enabled on the list face too, where closeForm() returns at once.
    case ID_EXIT:
    case ID_RESET:
    case ID_ADJUST_LABELS:
        state.enabled = true;
        return true;
    case ID_UNDO:
        state.enabled = shown && m_Data.getUndoHistory().canUndo();
        return true;
    case ID_REDO:
        state.enabled = shown && m_Data.getUndoHistory().canRedo();
        return true;
    default:
        break;
    }
    if (isTool(id)) {
        state.enabled = true;
        state.checked = m_pForm->getTool() == static_cast<int>(id);
        return true;
    }
    if (const int kind = arrangeKind(id); kind >= 0) {
        // Kinds 6 and 7 even out the gaps between fields, and it takes three fields to have two
        // gaps. With two fields selected, aligning left is enabled and even vertical spacing is
        // not.
        const int needed = kind == 6 || kind == 7 ? 3 : 2;
        state.enabled = pointer && selectedFields >= needed;
        return true;
    }
    // False tells the caller that the command is not one of this view's; the state is left as it
    // came.
    return false;
}

bool EditView::onCommand(UINT id)
{
    switch (id) {
    case ID_NEW:
        // The frame's commands come here without passing through executeCommand(), so the face is
        // checked again before a form is loaded.
        if (!isFormShown())
            newForm();
        return true;
    case ID_EDIT:
        if (!isFormShown())
            openSelectedForm();
        return true;
    case ID_DELETE:
        // One command serves both faces: it deletes fields while a form is open and whole forms
        // otherwise.
        if (isFormShown())
            m_pForm->deleteSelectedFields();
        else
            deleteSelectedForms();
        updateCommandUI();
        return true;
    case ID_SAVE:
        saveForm();
        return true;
    case ID_EXIT:
    case ID_RESET:
        closeForm();
        return true;
    case ID_UNDO:
    case ID_REDO:
        if (isFormShown())
            m_pForm->undoRedo(id == ID_UNDO);
        // A step back or forth changes what can be undone and redone next, so both buttons are
        // brought up to date at once.
        updateCommandUI();
        return true;
    case ID_ADJUST_LABELS:
        m_pForm->adjustLabelSizes();
        return true;
    default:
        break;
    }
    if (isTool(id)) {
        selectTool(static_cast<int>(id));
        return true;
    }
    if (const int kind = arrangeKind(id); kind >= 0) {
        m_pForm->arrangeFields(kind);
        updateCommandUI();
        return true;
    }
    return false;
}

// The form itself is not switched here, so this call alone does not change what isFormShown()
// says.
void EditView::setDesignerFaceShown(bool designer)
{
    m_pFormsList->setVisible(!designer);
    m_pFormsToolBar->setVisible(!designer);
    m_pDesignerToolBar->setVisible(designer);
    m_pTitleBar->setVisible(designer);
}

void EditView::showForm(const dataengine::Entity& form)
{
    // Painting is held back until both bars, the form and the layout are in place, so the
    // half-switched face is not seen.
    setUpdatesEnabled(false);
    setDesignerFaceShown(true);
    m_pForm->setMode(true, &m_Data);
    // The history starts again from this form, so that undo does not lead back into the one that
    // was open before.
    m_Data.getUndoHistory().reset(form);
    m_pForm->loadForm(form);
    m_pForm->layoutFields();
    m_pTitleBar->setEntity(m_pForm->getWorkingEntity());
    // The toolbar's height depends on the width, and the title bar and the form are placed below
    // it, so the whole face is laid out anew.
    layoutFaces();
    setUpdatesEnabled(true);
    sendToSplitter(WM_APP_SHOW_FIELD_PANE, 0, 0);
    updateCommandUI();
}

int EditView::closeForm()
{
    if (!isFormShown())
        return CLOSE_DONE;
    if (m_pForm->isModified(zrcommon::ZRBitMask())) {
        // The question runs its own event loop, in which this view can be deleted. The guarded
        // pointer then turns null and is tested first, before a member is touched.
        const QPointer<EditView> self(this);
        const QMessageBox::StandardButton answer =
            QMessageBox::question(this, productName(), QStringLiteral("Apply changes?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (self.isNull() || answer == QMessageBox::Cancel)
            return CLOSE_CANCELLED;
        // When saving fails the form stays open, so that the changes are not lost. The answer No
        // goes on to clear the form without saving.
        if (answer == QMessageBox::Yes && !m_pForm->save(zrcommon::ZRBitMask()))
            return CLOSE_CANCELLED;
    }
    setUpdatesEnabled(false);
    m_pForm->clearForm();
    setDesignerFaceShown(false);
    sendToSplitter(WM_APP_SHOW_FORM_PANE, 0, 0);
    // Has to follow the change of pane: the splitter has just created a new form view, which
    // learns the list's selection from this message.
    sendToSplitter(WM_APP_FORM_SELECTION_CHANGED, reinterpret_cast<WPARAM>(m_pFormsList), 0);
    setUpdatesEnabled(true);
    m_pFormsList->setFocus();
    updateCommandUI();
    return CLOSE_DONE;
}

// With no form open there is nothing to save and the result is true, so a request to save the view
// succeeds on the list face.
bool EditView::saveForm()
{
    if (!isFormShown())
        return true;
    if (!m_pForm->save(zrcommon::ZRBitMask()))
        return false;
    // A new form has its id and dates only now: the title shows them and follows the stored form from here on
    // (it kept the unsaved form's modification date).
    m_pTitleBar->setEntity(m_pForm->getWorkingEntity());
    return true;
}

void EditView::openSelectedForm()
{
    const std::vector<int> rows = m_pFormsList->getSelectedRows();
    if (rows.empty())
        return;
    // Only the first of several selected rows is opened. The list gives the form's id for the row,
    // and the form is fetched from the engine by that id.
    const int id = static_cast<int>(m_pFormsList->getItemIdentifier(rows.front()));
    showForm(m_Data.getEntityDef(id));
}

void EditView::newForm()
{
    EntityDlg dialog(m_Data, dataengine::Entity(std::wstring()), this);
    const QPointer<EditView> self(this);
    if (dialog.exec() == QDialog::Accepted && !self.isNull())
        showForm(dialog.getEntity());
}

void EditView::deleteSelectedForms()
{
    std::vector<int> ids;
    // The ids are gathered before the first removal. The list listens for changes of forms, so row
    // numbers could shift between two removals while ids stay the same.
    for (int row : m_pFormsList->getSelectedRows())
        ids.push_back(static_cast<int>(m_pFormsList->getItemIdentifier(row)));
    if (ids.empty())
        return;
    const QString question = QString::fromStdWString(zrplatform::formatString(
        L"Do you really want to delete %d data definition(s)?\nBe advised that all items of the selected data "
        L"type(s) will be removed as well!",
        static_cast<int>(ids.size())));
    const QPointer<EditView> self(this);
    if (QMessageBox::question(this, productName(), question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes ||
        self.isNull())
        return;
    // The error text outlives the block, so that the message box appears after the wait cursor is
    // gone and the list is up to date.
    std::wstring failure;
    {
        const zrgui::ZRWaitCursor wait;
        try {
            // The first failure ends the loop: with the ids 4, 7 and 9 and an error at 7, form 4
            // is already removed and 9 is not tried.
            for (int id : ids)
                m_Data.removeEntityDef(id);
        } catch (const zrcommon::ZRException& error) {
            failure = error.message;
        }
    }
    // The list shows what the engine holds, also when a removal failed half way.
    m_pFormsList->reload();
    if (!failure.empty())
        zrgui::showMessageBox(this, QMessageBox::Critical, productName(), QString::fromStdWString(failure));
}

void EditView::updateListFont()
{
    const dataengine::FontSetting font = m_Data.getProperties()->lists_font;
    // An empty face name means that there is no font to apply, and the list keeps the one it has.
    if (!font.getFaceName().empty())
        m_pFormsList->setFont(zrplatform::toQFont(font, m_pFormsList));
}

// The colour comes from the settings and the font from the data engine's properties, which is why
// each of them has its own message in handleMessage().
void EditView::applyListColour()
{
    const dataengine::Color& colour = dataengine::getSettings().lists_color;
    m_pFormsList->setNormalBackgroundColor(QColor(colour.red, colour.green, colour.blue), true);
}

// Both faces are placed on each call, the hidden one included, so they have their sizes when they
// are shown. They overlap, as each one starts at the top of the view.
void EditView::layoutFaces()
{
    const int cx = width();
    const int cy = height();
    const int h1 = m_pFormsToolBar->sizeHint().height();
    m_pFormsToolBar->setGeometry(0, 0, cx, h1);
    // The lower bound keeps the height from going negative in a view lower than its toolbar.
    m_pFormsList->setGeometry(0, h1, cx, std::max(0, cy - h1));
    // The designer's buttons wrap onto as many rows as the width needs.
    const int h2 = m_pDesignerToolBar->heightForWidth(cx);
    const int ht = m_pTitleBar->getHeight();
    m_pDesignerToolBar->setGeometry(0, 0, cx, h2);
    m_pTitleBar->setGeometry(0, h2, cx, ht);
    // With a view 600 high, a toolbar of 50 and a title bar of 20, the form starts at 70 and is
    // 530 high.
    m_pForm->setGeometry(0, h2 + ht, cx, std::max(0, cy - h2 - ht));
}

void EditView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFaces();
}

LRESULT EditView::handleMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    // The constructor posts this message to its own view, which makes it the last step of setting
    // up: it fills the list and gives it the focus.
    case WM_APP_RELOAD_FORMS:
        m_pFormsList->reload();
        m_pDesignerToolBar->hide();
        m_pForm->hide();
        m_pFormsList->setFocus();
        updateCommandUI();
        return 1;
    case WM_APP_VIEW_ACTIVATED:
        // A hidden view skips the refresh but still answers that the message was handled.
        if (isVisible())
            m_pFormsList->refresh();
        return 1;
    case WM_APP_SET_DESIGN_TOOL:
        // Only a return to the pointer can be asked for by message; another tool's id is answered
        // with 1 and changes nothing.
        if (wParam == POINTER_TOOL_ID)
            selectTool(POINTER_TOOL_ID);
        return 1;
    case WM_APP_IS_FORM_SHOWN:
        return isFormShown() ? 1 : 0;
    case WM_APP_PROPERTIES_CHANGED:
        updateListFont();
        return 1;
    case WM_APP_SETTINGS_CHANGED:
        applyListColour();
        update();
        return 1;
    default:
        return 0;
    }
}

} // namespace edit_mode
