/*
 * Shows the fields of one item, or of one form being designed, in a scrolling window, and turns
 * mouse, menu and message input into edits of them. loadForm makes a working and a baseline copy
 * of the entity and builds the controls from the working one; the controls then hold the values,
 * and takeShownValues gathers them back for comparing, saving and undo. In design mode paintEvent
 * draws the controls, otherwise they have windows of their own. Press, move and release share the
 * selection, the drag mode and the rubber band, all in form coordinates, which are viewport
 * coordinates plus the scroll position. A form is exchanged by clearForm, loadForm, layoutFields
 * and updateScrollRanges in that order, since loadForm appends to the list of controls.
 */
#include "dataview/DataDialog.h"

#include "common/ThreadPool.h"
#include "common/ZRBitMask.h"
#include "common/ZRException.h"
#include "common/ZRFileUtils.h"
#include "common/ZRTempFiles.h"
#include "common/ZRNumbers.h"
#include "dataengine/Alarm.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "dataengine/FieldChange.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/File2.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/ProductNames.h"
#include "dataengine/ResultCodes.h"
#include "dataengine/UserEntity.h"
#include "dataengine/ValidationException.h"
#include "dataview/AlarmFieldCtrl.h"
#include "dataview/AutosavePause.h"
#include "dataview/ComboBoxFieldCtrl.h"
#include "dataview/ArrangeGeometry.h"
#include "dataview/DateTimeFieldCtrl.h"
#include "dataview/DesignTools.h"
#include "dataview/EditBoxFieldCtrl.h"
#include "dataview/FieldChangeSource.h"
#include "dataview/FileFieldCtrl.h"
#include "dataview/FinalDrawCtrl.h"
#include "dataview/ImageFieldCtrl.h"
#include "dataview/KeptValueFieldCtrl.h"
#include "dataview/LabelFieldCtrl.h"
#include "dataview/NewFieldDefaults.h"
#include "dataview/TabOrderNumbering.h"
#include "platform/Format.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/WindowStyles.h"
#include "platform/qt/LogFontConversion.h"
#include "shell/CommandIds.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRGUIText.h"
#include "zrgui/ZRMessageBox.h"
#include "zrgui/ZRResources.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

// Stands outside the namespaces because Q_INIT_RESOURCE declares the initialiser where it is used,
// and inside a namespace that name would not match the global function.
static void initDesignCursors()
{
    // The resources live in a static library, whose initialiser the linker would otherwise drop.
    Q_INIT_RESOURCE(DesignCursors);
}

namespace dataview {

namespace {

// The open database's records for the time of an operation, when the window has one.
class DataScope {
public:
    // Null data is allowed and opens no scope, so callers can declare one without asking first
    // whether the window has a database.
    explicit DataScope(dataengine::Data* data)
    {
        if (data != nullptr)
            m_Scope.emplace(*data->getConnection());
    }

private:
    // Stays empty without data; otherwise the scope ends with this object, at the end of the
    // caller's block.
    std::optional<dataengine::DatabaseScope> m_Scope;
};

// Bit 0 of the busy flags while it lives: the window shows the wait cursor, then the one it had (a design
// tool's).
class BusyScope {
public:
    // The cursor is read in the initialisers, before the body sets the wait cursor. WA_SetCursor
    // tells a cursor set on the window itself from one inherited from its parent, since cursor()
    // returns either. The flags are held by reference and have to outlive this object.
    BusyScope(int& flags, QWidget* window)
        : m_nFlags(flags), m_pWindow(window), m_bOwnCursor(window->testAttribute(Qt::WA_SetCursor)),
          m_Previous(window->cursor())
    {
        m_nFlags |= 1;
        window->setCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        m_nFlags &= ~1;
        if (m_pWindow.isNull())
            return;
        // An inherited cursor is given back by unsetting; setting it would pin it to the window,
        // which would then no longer follow its parent's.
        if (m_bOwnCursor)
            m_pWindow->setCursor(m_Previous);
        else
            m_pWindow->unsetCursor();
    }
    // A copy would clear the busy bit and put the cursor back while the first scope is still at
    // work.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_nFlags;
    // Goes null when the window is destroyed during the scope; the destructor then leaves the
    // cursor alone.
    QPointer<QWidget> m_pWindow;
    bool m_bOwnCursor;
    QCursor m_Previous;
};

// The keys the focused field keeps from the main window's accelerators.
bool isDialogKey(const QKeyEvent& key)
{
    // Only the key code counts, not the modifiers, so a plain C is kept for the field just as
    // Ctrl+C is.
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_Z:
    case Qt::Key_V:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

QString toQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// A RECT's right and bottom edges lie just outside it, while QRect is built from a size: {10, 20,
// 110, 50} becomes 100 by 30 at (10, 20).
QRect toQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Commands of the context menus besides the tools'.
constexpr int ID_DELETE = 32780;
constexpr int ID_UNDO = 57643;
constexpr int ID_REDO = 57644;
constexpr int ID_ADD_FILES = 1000;
// Timer 2: a drag moves fields only once the button has been held this long.
constexpr int DRAG_ARM_MS = 100;

} // namespace

// A client area that reaches the fields' edge, exactly or with room to spare, gets the default
// setup. Otherwise the range lets the view go 20 pixels past the edge: a client of 400 and an edge
// of 600 give a maximum of 220, where the edge appears at 380, and a page step of 400.
DataDialog::ScrollSetup DataDialog::computeScrollSetup(int clientExtent, int boundsEdge)
{
    if (clientExtent >= boundsEdge)
        return ScrollSetup{};
    return ScrollSetup{true, boundsEdge + 20 - clientExtent, clientExtent};
}

// The box around the fields is moved 10 to the right as a whole, so fields reaching to 590 give a
// right edge of 600; the bottom edge stays as it is. An empty rectangle stands for no fields, and
// updateScrollRanges then leaves the bars alone.
RECT DataDialog::computeFieldBounds(const std::vector<RECT>& fieldRects)
{
    RECT bounds{};
    for (const RECT& r : fieldRects)
        bounds = zrplatform::unionRect(bounds, r);
    if (zrplatform::isRectEmpty(bounds))
        return RECT{};
    bounds.left += 10;
    bounds.right += 10;
    return bounds;
}

// Moves the rectangle right in steps of 20, keeping its height on the form, until it overlaps
// nothing. A 128 wide rectangle at 0 with a field occupying 0 to 128 still overlaps at 120 and
// comes to rest at 140.
RECT DataDialog::findFreeFileRect(RECT rect, const std::vector<RECT>& occupied)
{
    // The rectangle is captured by reference, so each round of the loop tests the moved position;
    // a captured copy would make the loop endless.
    const auto overlaps = [&rect](const RECT& other) {
        return !zrplatform::isRectEmpty(zrplatform::intersectRect(rect, other));
    };
    while (std::any_of(occupied.begin(), occupied.end(), overlaps))
        zrplatform::offsetRect(rect, 20, 0);
    return rect;
}

DataDialog::DataDialog(QWidget* parent) : QAbstractScrollArea(parent), m_Registration(*this)
{
    setFrameShape(QFrame::NoFrame);
    // Tab moves between the fields, never onto the window itself.
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    applyFonts();
    m_DropTarget.create(this);
    m_DropSource.create(this);
    // Without tracking, moves arrive only while a button is down, and the sizing cursors over a
    // field's edges would not appear on hovering.
    viewport()->setMouseTracking(true);
    // Each press that may start a drag restarts this timer through selectAt, which first disarms
    // the drag; mouseReleaseEvent stops it.
    m_ArmTimer.setSingleShot(true);
    m_ArmTimer.setInterval(DRAG_ARM_MS);
    connect(&m_ArmTimer, &QTimer::timeout, this, [this] { m_bDragArmed = true; });
    initDesignCursors();
}

DataDialog::~DataDialog()
{
    m_DropTarget.destroy();
    // The database must not keep the handle of a window that is going. The controls are plain
    // pointers owned by this window, so clearForm then has to delete them.
    if (m_pData != nullptr)
        m_pData->removeListener(handle());
    clearForm();
}

// Null data changes the mode alone and keeps the current database, and the same database again is
// not registered twice. createFieldControl reads the mode for each control it builds, so it has to
// be set before loadForm; controls already there keep the mode they were built with.
void DataDialog::setMode(bool design, dataengine::Data* data)
{
    m_bDesignMode = design;
    applyToolCursor();
    if (data == nullptr || data == m_pData)
        return;
    if (m_pData != nullptr)
        m_pData->removeListener(handle());
    m_pData = data;
    m_pData->addListener(handle(), dataengine::DATA_EVENT_PROPERTIES);
    applyFonts();
}

// Qt passes the window's font on to its child widgets, but the captions' font has to be handed to
// each control. loadForm, insertField and replaceControl therefore give m_LabelsFont to the
// controls they build.
void DataDialog::applyFonts()
{
    const DataScope scope(m_pData);
    const std::shared_ptr<const dataengine::Properties> properties = dataengine::getProperties();
    const QFont controls = zrplatform::toQFont(properties->controls_font, this);
    setFormFont(&controls);
    m_LabelsFont = zrplatform::toQFont(properties->labels_font, this);
    for (FieldCtrl* control : m_FieldControls)
        control->setLabelsFont(m_LabelsFont);
}

void DataDialog::setFormFont(const QFont* font)
{
    if (font == nullptr) {
        m_FormFont.reset();
        return;
    }
    m_FormFont = *font;
    setFont(*font);
    viewport()->update();
}

QColor DataDialog::getFormsColor() const
{
    const dataengine::Color& colour = dataengine::getSettings().forms_color;
    return QColor(colour.red, colour.green, colour.blue);
}

// An unselected caption gets the colour paintEvent fills the window with, so it blends in. The
// palette's active group is named outright, which keeps the colours the same when the window loses
// the focus.
DataDialog::ControlColors DataDialog::getCaptionColors(const FieldCtrl* field) const
{
    if (isSelected(field, false))
        return ControlColors{QColor(10, 10, 133), palette().color(QPalette::Active, QPalette::HighlightedText)};
    return ControlColors{getFormsColor(), palette().color(QPalette::Active, QPalette::WindowText)};
}

QStyle* DataDialog::getTheme() const
{
    return style();
}

// Add this to a viewport position for the form position, and subtract it to go back.
QPoint DataDialog::getScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The selection keeps the order in which fields were added, and its front is the primary field.
// With A selected and then B by Ctrl, both are selected but only A passes with primaryOnly.
bool DataDialog::isSelected(const FieldCtrl* control, bool primaryOnly) const
{
    if (primaryOnly)
        return !m_Selection.empty() && m_Selection.front() == control;
    return std::find(m_Selection.begin(), m_Selection.end(), control) != m_Selection.end();
}

int DataDialog::countUserFieldsOfType(int valueType) const
{
    return m_WorkingEntity.countUserFieldsOfType(valueType);
}

// The control is not entered in any list here: the caller has to put it into m_FieldControls,
// whose entries deleteFieldControls later deletes. In design mode it gets no windows and no
// loadValue call. A representation without a class of its own goes to KeptValueFieldCtrl, so the
// result is not null.
FieldCtrl* DataDialog::createFieldControl(dataengine::Field field)
{
    FieldCtrl* control = nullptr;
    switch (field.rep()) {
    case dataengine::REP_LABEL:
        control = new LabelFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    case dataengine::REP_EDITBOX:
        control = new EditBoxFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    case dataengine::REP_COMBOBOX:
        control = new ComboBoxFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    case dataengine::REP_DATETIME:
        control = new DateTimeFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    case dataengine::REP_FILE:
        control = new FileFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    case dataengine::REP_ALARM:
        control = new AlarmFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    case dataengine::REP_IMAGE:
        control = new ImageFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    default:
        control = new KeptValueFieldCtrl(std::move(field), this, m_bDesignMode);
        break;
    }
    if (!m_bDesignMode) {
        control->createWindows();
        // A newly made child widget stacks above its siblings, so the overlay has to be raised
        // again to stay on top. While loadForm builds a cleared form there is no overlay yet.
        if (m_pFinalDraw)
            m_pFinalDraw->raise();
        control->loadValue();
    }
    return control;
}

// Returns null for a file field whose value a control already shows, so the same stored file does
// not appear twice; callers must test for it. Fields of other types are not compared.
FieldCtrl* DataDialog::addFieldControl(const dataengine::Field& field)
{
    const auto sameFile = [&field](const FieldCtrl* control) {
        return control->getField().type() == dataengine::TYPE_FILE && control->getField().type() == field.type() &&
               control->getField().getValue() == field.getValue();
    };
    if (std::any_of(m_FieldControls.begin(), m_FieldControls.end(), sameFile))
        return nullptr;
    FieldCtrl* control = createFieldControl(field);
    m_FieldControls.push_back(control);
    return control;
}

// Expects a form emptied by clearForm, as new controls are appended to whatever is there.
void DataDialog::loadForm(dataengine::Entity entity)
{
    const DataScope scope(m_pData);
    // Makes the next paintEvent post the message that loads the file fields of this form.
    m_bFirstPaint = false;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (auto* host = dynamic_cast<zrplatform::MessageHandler*>(parentWidget()))
        host->handleMessage(zrplatform::WM_APP_SET_DESIGN_TOOL, POINTER_TOOL_ID, 0);

    m_BaselineEntity = std::move(entity);
    m_WorkingEntity = m_BaselineEntity;
    // An id of -1 marks an item not yet stored, and a defid of -1 a form not yet stored. Only an
    // item is given the highest values found in the database; a form starts from an empty entity.
    if ((!m_bDesignMode && m_WorkingEntity.id == -1) || (m_bDesignMode && m_WorkingEntity.defid == -1)) {
        const dataengine::Entity highest = !m_bDesignMode && m_pData != nullptr
                                               ? m_pData->getHighestValues(m_WorkingEntity.defid)
                                               : dataengine::Entity();
        dataengine::Entity::initializeNew(m_WorkingEntity, m_bDesignMode, highest);
    }

    // An item's fields are put in the order of its form definition, not in an order of its own.
    // The stable sort leaves fields with equal tab order as getFieldList gave them.
    dataengine::Entity source = m_bDesignMode || m_pData == nullptr ? m_WorkingEntity
                                                                    : m_pData->getEntityDef(m_WorkingEntity.defid);
    std::vector<dataengine::Field> listed = source.getFieldList();
    std::stable_sort(listed.begin(), listed.end(), dataengine::Field::lessByTabOrder);

    // Loaders of earlier file and picture fields that have ended are released.
    if (m_pThreadPool != nullptr)
        m_pThreadPool->cleanup(false);

    QWidget* focus = nullptr;
    for (const dataengine::Field& listedField : listed) {
        // The definition only supplies order and order ids; value and place come from the working
        // entity's own field. A definition field the item does not have gets no control.
        const auto found = m_WorkingEntity.fields.find(listedField.orderid());
        if (found == m_WorkingEntity.fields.end())
            continue;
        dataengine::Field field = found->second;
        // A postponed reminder does not outlive the opening of its item; an empty alarm stays empty.
        if (!m_bDesignMode && field.type() == dataengine::TYPE_ALARM && !field.value.empty()) {
            dataengine::Alarm alarm(field.value);
            alarm.remind = SYSTEMTIME{};
            field.value = alarm.toString();
        }
        // Both copies take the field, so clearing a reminder does not by itself make the item
        // count as modified.
        m_WorkingEntity.updateField(field);
        m_BaselineEntity.updateField(field);
        FieldCtrl* control = createFieldControl(std::move(field));
        m_FieldControls.push_back(control);
        // The list runs in tab order, so the first control that gives a window gets the focus; one
        // that gives null passes the turn to the next.
        if (!m_bDesignMode && focus == nullptr)
            focus = control->getFocusWindow();
    }
    for (const auto& [orderId, field] : m_WorkingEntity.userfields)
        addFieldControl(field);
    for (FieldCtrl* control : m_FieldControls)
        control->setLabelsFont(m_LabelsFont);
    // Built after the controls so that it lies above all of their windows.
    if (!m_bDesignMode)
        createFinalDraw();
    show();
    if (focus != nullptr)
        focus->setFocus();
    if (!m_bDesignMode) {
        // What the controls give back is what counts as unchanged: a value they show in another form (a
        // date/time with seconds, a combo id no longer listed) must not make the item modified.
        takeShownValues(m_WorkingEntity, true);
        m_BaselineEntity.setFields(m_WorkingEntity.fields);
        m_BaselineEntity.setUserFields(m_WorkingEntity.userfields);
    }
}

// The overlay has a Qt parent as well as the unique_ptr. clearForm, which the destructor also
// runs, resets the pointer while the viewport still lives, so the overlay is deleted once.
void DataDialog::createFinalDraw()
{
    m_pFinalDraw = std::make_unique<FinalDrawCtrl>(viewport());
    m_pFinalDraw->setGeometry(viewport()->rect());
    m_pFinalDraw->raise();
}

void DataDialog::layoutFields()
{
    for (FieldCtrl* control : m_FieldControls)
        control->layoutWindows();
    if (m_pFinalDraw)
        m_pFinalDraw->setGeometry(viewport()->rect());
}

// m_FieldControls owns the controls and m_Selection only points at some of them, so both have to
// be emptied together.
void DataDialog::deleteFieldControls()
{
    for (FieldCtrl* control : m_FieldControls) {
        control->destroyWindows();
        delete control;
    }
    m_FieldControls.clear();
    m_Selection.clear();
}

// Forgets the files waiting for deletion too: a file removed from the form but not followed by a
// save stays in the database. The baseline is left as it was, and loadForm replaces it.
void DataDialog::clearForm()
{
    setUpdatesEnabled(false);
    hide();
    deleteFieldControls();
    m_WorkingEntity = dataengine::Entity::getEmptyEntity();
    m_pFinalDraw.reset();
    m_PendingDeletedFiles.clear();
    m_PendingDeletedFileIds.clear();
    setUpdatesEnabled(true);
}

// Each control first writes what it shows into its field, then the field is copied out under its
// order id. File fields go to userFields and all other types to definitionFields. Only save passes
// false for noCheck; the other callers want the values as they stand, without a refusal.
void DataDialog::collectValues(dataengine::Entity::FieldMap& definitionFields, dataengine::Entity::FieldMap& userFields,
                               bool noCheck)
{
    definitionFields.clear();
    userFields.clear();
    for (FieldCtrl* control : m_FieldControls) {
        control->storeValue(noCheck);
        const dataengine::Field& field = control->getField();
        (field.type() == dataengine::TYPE_FILE ? userFields : definitionFields)[field.orderid()] = field;
    }
}

// Values are gathered in local maps first, so an exception thrown by a control leaves the entity
// as it was. A file removed by deleteSelectedFiles has no control any more, and so is missing from
// the maps handed over here.
void DataDialog::takeShownValues(dataengine::Entity& entity, bool noCheck)
{
    dataengine::Entity::FieldMap definitionFields;
    dataengine::Entity::FieldMap userFields;
    collectValues(definitionFields, userFields, noCheck);
    entity.setFields(definitionFields);
    entity.setUserFields(userFields);
}

// Asking has an effect: the working entity takes the values now shown. The categories are taken
// only while the window is visible, as a hidden one has been cleared or not yet loaded. The
// baseline dates from the last load or save.
bool DataDialog::isModified(const zrcommon::ZRBitMask& categories)
{
    const DataScope scope(m_pData);
    takeShownValues(m_WorkingEntity, true);
    if (isVisible())
        m_WorkingEntity.cats_mask = categories;
    return m_WorkingEntity != m_BaselineEntity;
}

// Works on a copy, so unlike isModified it leaves the working entity alone, and out is written
// only once everything has been gathered.
void DataDialog::getShownItem(dataengine::Entity& out, const zrcommon::ZRBitMask& categories)
{
    const DataScope scope(m_pData);
    dataengine::Entity shown = m_WorkingEntity;
    takeShownValues(shown, true);
    shown.cats_mask = categories;
    out = std::move(shown);
}

// The box runs its own event loop, in which this window can be destroyed. False means just that,
// and the caller must then return without touching a member.
bool DataDialog::showError(const QString& text)
{
    const QPointer<DataDialog> self(this);
    // A field's name of megabytes from a damaged file made the box hold the window for minutes.
    zrgui::showMessageBox(this, QMessageBox::Critical, toQString(dataengine::getProductName()), text);
    return !self.isNull();
}

// Checks and takes the values, stores the form or item, then makes the stored state the new
// baseline. A refusal arrives as an exception and is shown after the try block, so the database
// scope has ended before the message box runs its event loop. Returns true only when stored.
bool DataDialog::save(const zrcommon::ZRBitMask& categories)
{
    if (m_pData == nullptr)
        return false;
    const BusyScope busy(m_nBusyFlags, viewport());
    QString failure;
    QPointer<QWidget> focus;
    try {
        const DataScope scope(m_pData);
        takeShownValues(m_WorkingEntity, false);
        m_WorkingEntity.cats_mask = categories;
        if (m_bDesignMode) {
            m_pData->saveEntityDef(m_WorkingEntity);
            // Else a step undone or redone back to before the first save is stored as a second form.
            m_pData->getUndoHistory().adoptStoredForm(m_WorkingEntity);
        } else {
            if (dataengine::getSettings().enforce_category_assignment && categories.none())
                throw dataengine::ValidationException(L"You must assign this item to at least one category.");
            dataengine::UserEntity item;
            // Only the Entity part is assigned. After the call the working entity is taken from
            // the item again, so what saveUserItem changed in it, such as the id of a new item, is
            // kept.
            static_cast<dataengine::Entity&>(item) = m_WorkingEntity;
            // The handle goes along as the origin of the change; reloadIfChangedElsewhere skips a
            // change whose origin is this window.
            m_pData->saveUserItem(item, handle());
            m_WorkingEntity = item;
            for (FieldCtrl* control : m_FieldControls)
                control->onItemSaved();
        }
        // From here on isModified compares with what was stored.
        m_BaselineEntity = m_WorkingEntity;
        // Only once the item is stored: a refused save must not cost the user the files it still shows.
        handOverDeletedFiles();
        return true;
    } catch (const dataengine::ValidationException& e) {
        failure = e.message.empty() ? QStringLiteral("Data validation failed (unknown problem)") : toQString(e.message);
        // Kept in a QPointer because the control can be destroyed while the message box is open;
        // the focus is then left alone.
        focus = static_cast<QWidget*>(e.control);
    } catch (const zrcommon::ZRException& e) {
        failure = e.message.empty() ? QStringLiteral("Unknown exception") : toQString(e.message);
    }
    if (showError(failure) && focus)
        focus->setFocus();
    return false;
}

std::vector<RECT> DataDialog::fieldRects() const
{
    std::vector<RECT> rects;
    for (const FieldCtrl* control : m_FieldControls)
        rects.push_back(control->getRect());
    return rects;
}

// The position is in viewport coordinates. Each file is read, stored in the database and given a
// file field of its own; one that cannot be read is reported and skipped. Autosave stays paused
// until all are stored, and the pause ends before the closing message about files left out.
void DataDialog::addFiles(const std::list<std::wstring>& paths, int x, int y)
{
    if (m_pData == nullptr)
        return;
    const QPoint scroll = getScrollPosition();
    // Every added file starts from a field of 128 by 101, in form coordinates.
    RECT rect{x + scroll.x(), y + scroll.y(), x + scroll.x() + 128, y + scroll.y() + 101};
    size_t filesLeftOut = 0;
    {
        const AutosavePause pause(*m_pData);
        const DataScope scope(m_pData);
        for (auto next = paths.begin(); next != paths.end(); ++next) {
            // Stopped at the limit: an item saved with more fields than the window shows could not be opened again.
            if (!canShowItem(m_WorkingEntity, 1)) {
                // The file at hand counts as left out too: with 10 paths and the limit met at the
                // fourth, 7 are reported.
                filesLeftOut = static_cast<size_t>(std::distance(next, paths.end()));
                break;
            }
            const std::wstring& path = *next;
            dataengine::File2 file(dataengine::File2::FLAG_CONTENT);
            const int code = file.loadFromFile(path);
            if (code != 0) {
                const std::wstring reason = dataengine::resultCodeText(static_cast<unsigned>(code));
                const std::wstring text =
                    reason.empty()
                        ? zrplatform::formatString(L"Could not open the file specified (%s).", path.c_str())
                        : zrplatform::formatString(L"Could not open the specified file (%s).\nReason: %s",
                                                   path.c_str(), reason.c_str());
                if (!showError(toQString(text)))
                    return;
                continue;
            }
            const int id = m_pData->storeFile(file);
            dataengine::File2 stored(dataengine::File2::FLAG_CONTENT);
            // The control gets the file as the database holds it, read back under its new id,
            // rather than the one loaded from disk.
            m_pData->getFile(id, &stored);
            rect = findFreeFileRect(rect, fieldRects());
            const std::wstring name =
                m_WorkingEntity.makeUniqueUserFieldName(zrcommon::ZRFileUtils::getFileName(path));
            dataengine::Field field =
                m_WorkingEntity.addField(name, dataengine::TYPE_FILE, dataengine::REP_FILE, 0, rect, true);
            // A file field's value is the id of its file as text. The field is a local copy, so it
            // is put back into the map once the id is in.
            field.value = std::to_wstring(id);
            m_WorkingEntity.userfields[field.orderid()] = field;
            if (FieldCtrl* control = addFieldControl(field)) {
                // The cast holds because the field was made with REP_FILE, for which
                // createFieldControl builds a FileFieldCtrl.
                auto* fileControl = static_cast<FileFieldCtrl*>(control);
                fileControl->setFile(stored);
                control->layoutWindows();
                // The next file starts 20 to the right of this one: a control ending at 178 puts
                // it at 198 to 326, before findFreeFileRect moves it past other fields.
                const int left = control->getRect().right + 20;
                rect = RECT{left, rect.top, left + 128, rect.bottom};
                fileControl->startLoading();
            }
        }
    }
    updateScrollRanges();
    viewport()->update();
    if (filesLeftOut > 0)
        QMessageBox::information(this, toQString(dataengine::getProductName()),
                                 QStringLiteral("An item cannot have more than %1 fields.\n%2 of the files were not "
                                                "added.")
                                     .arg(MAX_ITEM_FIELDS)
                                     .arg(filesLeftOut));
}

Qt::DropAction DataDialog::canAcceptData(const QMimeData* data)
{
    return data != nullptr && data->hasUrls() ? Qt::CopyAction : Qt::IgnoreAction;
}

bool DataDialog::onDrop(const QMimeData* data, const QPoint& point)
{
    std::list<std::wstring> files;
    if (data != nullptr && data->hasUrls() && zrgui::ZRDropTarget::hdropToFileList(data, files))
        addFiles(files, point.x(), point.y());
    return false;
}

// Leaves out changes made by this window, changes to other items, and a stored item equal to the
// working entity. The stored item is read before the question is asked, and that reading is what a
// Yes loads.
void DataDialog::reloadIfChangedElsewhere(int itemId, zrplatform::HWND origin)
{
    if (m_pData == nullptr || origin == handle() || itemId != m_WorkingEntity.id)
        return;
    dataengine::Entity stored = m_pData->getUserItem(itemId);
    if (stored == m_WorkingEntity)
        return;
    const QPointer<DataDialog> self(this);
    QMessageBox box(QMessageBox::Warning, toQString(dataengine::getProductName()),
                    QStringLiteral("The item has been modified outside this window. Do you want to realod it?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    const int answer = box.exec();
    // The window may have been destroyed while the question was open, so this test comes before
    // any member is used.
    if (self.isNull() || answer != QMessageBox::Yes)
        return;
    clearForm();
    loadForm(std::move(stored));
    layoutFields();
    updateScrollRanges();
}

// Returns 1 for a message it knows, even when there was nothing to do, and 0 for others. Several
// messages carry a pointer to the sender's object in wParam, so that object has to live until the
// call returns.
zrplatform::LRESULT DataDialog::handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                              zrplatform::LPARAM lParam)
{
    switch (message) {
    case zrplatform::WM_APP_PROPERTIES_CHANGED:
        applyFonts();
        if (m_bDesignMode)
            adjustLabelSizes();
        return 1;
    case zrplatform::WM_APP_FIELD_PROPERTIES_CHANGED:
        if (wParam != 0) {
            const dataengine::FieldChange change =
                reinterpret_cast<const FieldChangeSource*>(wParam)->getPendingFieldChange();
            applyFieldChange(change);
        }
        return 1;
    case zrplatform::WM_APP_SETTINGS_CHANGED:
        viewport()->update();
        return 1;
    case zrplatform::WM_APP_CATEGORY_CHECKED:
        if (isVisible() && !m_bDesignMode && wParam != 0) {
            // The mask is built from the text wParam points at; a nonzero lParam adds its
            // categories to the item and zero takes them away.
            const zrcommon::ZRBitMask mask(*reinterpret_cast<const std::wstring*>(wParam));
            if (lParam != 0)
                m_WorkingEntity.addCategories(mask);
            else
                m_WorkingEntity.removeCategories(mask);
        }
        return 1;
    case zrplatform::WM_APP_ITEM_CHANGED:
        reloadIfChangedElsewhere(static_cast<int>(wParam), reinterpret_cast<zrplatform::HWND>(lParam));
        return 1;
    case zrplatform::WM_APP_DELETE_FILES:
        deleteSelectedFiles();
        return 1;
    case zrplatform::WM_APP_SAVE_FILES:
        // The main window's "Export File(s)" command writes the selected files.
        if (auto* main = dynamic_cast<zrplatform::MessageWindow*>(window()))
            zrplatform::postMessage(main->handle(), zrplatform::WM_COMMAND, shellcmd::ID_EXPORT_FILES, 0);
        return 1;
    case zrplatform::WM_APP_COLLECT_FILE_IDS:
        collectFileIds(reinterpret_cast<std::list<int>*>(wParam));
        return 1;
    case zrplatform::WM_APP_LOAD_FILE_FIELDS:
        if (dataengine::getSettings().decrypt_files_automatically)
            decryptFiles();
        return 1;
    default:
        return 0;
    }
}

bool DataDialog::event(QEvent* event)
{
    // The focused field keeps the editing and navigation keys from the main window's accelerators.
    if (event->type() == QEvent::ShortcutOverride && !m_bDesignMode &&
        isDialogKey(*static_cast<QKeyEvent*>(event))) {
        // Once the override is accepted, Qt delivers the key as an ordinary key press instead of
        // triggering the shortcut. It arrives here from the focused child, because an unaccepted
        // key event goes up through the parents.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void DataDialog::paintEvent(QPaintEvent*)
{
    if (!m_bFirstPaint) {
        // Posted rather than called, so the form is painted before any file starts to load; the
        // flag keeps later paints from asking again until loadForm resets it.
        m_bFirstPaint = true;
        zrplatform::postMessage(handle(), zrplatform::WM_APP_LOAD_FILE_FIELDS, 0, 0);
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), getFormsColor());
    if (!m_bDesignMode)
        return;
    // Selected fields are drawn in a second pass so that they lie above the others.
    for (FieldCtrl* control : m_FieldControls)
        if (!isSelected(control, false))
            control->draw(painter, m_nCurrentTool);
    for (FieldCtrl* control : m_Selection)
        control->draw(painter, m_nCurrentTool);
    if (m_nDragMode != FieldCtrl::DRAG_NONE)
        return;
    const RECT band = zrplatform::normalizeRect(m_RubberBand);
    if (zrplatform::isRectEmpty(band))
        return;
    const QPoint scroll = getScrollPosition();
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one pixel pen covers one pixel more than the size it is given, hence the
    // minus one: a band from 10 to 110 is drawn over pixels 10 to 109.
    painter.drawRect(QRect(band.left - scroll.x(), band.top - scroll.y(), band.right - band.left - 1,
                           band.bottom - band.top - 1));
}

bool DataDialog::isLoadingFiles() const
{
    return std::any_of(m_FieldControls.begin(), m_FieldControls.end(), [](const FieldCtrl* control) {
        const auto* file = dynamic_cast<const FileFieldCtrl*>(control);
        return file != nullptr && file->isLoading();
    });
}

void DataDialog::decryptFiles()
{
    for (FieldCtrl* control : m_FieldControls)
        if (auto* file = dynamic_cast<FileFieldCtrl*>(control))
            file->startLoading();
}

// Takes the selected file fields off the form but leaves the database alone: the files are only
// queued, and handOverDeletedFiles marks them once a save has succeeded.
void DataDialog::deleteSelectedFiles()
{
    setUpdatesEnabled(false);
    // Iterates over a copy because the loop erases from m_Selection.
    const std::vector<FieldCtrl*> selected = m_Selection;
    for (FieldCtrl* control : selected) {
        const dataengine::Field& field = control->getField();
        if (field.type() != dataengine::TYPE_FILE)
            continue;
        const auto* fileControl = dynamic_cast<const FileFieldCtrl*>(control);
        const dataengine::File2* file = fileControl != nullptr ? fileControl->getFile() : nullptr;
        if (file != nullptr && file->getSQLID() != 0) {
            // A control that holds its file's record queues a copy of it; otherwise the id in the
            // field's text is queued, provided it is a number.
            m_PendingDeletedFiles.push_back(*file);
            m_PendingDeletedFiles.back().setDeleted();
        } else if (zrcommon::ZRNumbers::isInt(field.getValue(), false)) {
            m_PendingDeletedFileIds.push_back(zrcommon::ZRNumbers::toInt(field.getValue()));
        }
        m_FieldControls.erase(std::find(m_FieldControls.begin(), m_FieldControls.end(), control));
        m_Selection.erase(std::find(m_Selection.begin(), m_Selection.end(), control));
        control->destroyWindows();
        delete control;
    }
    setUpdatesEnabled(true);
}

// Fills the caller's list with the ids of the selected files, emptied first, so no selection gives
// an empty list. The record's id is preferred, then the field's text; a file without a nonzero id
// is left out.
void DataDialog::collectFileIds(std::list<int>* ids) const
{
    if (ids == nullptr)
        return;
    ids->clear();
    for (const FieldCtrl* control : m_Selection) {
        const dataengine::Field& field = control->getField();
        if (field.type() != dataengine::TYPE_FILE)
            continue;
        const auto* fileControl = dynamic_cast<const FileFieldCtrl*>(control);
        const dataengine::File2* file = fileControl != nullptr ? fileControl->getFile() : nullptr;
        if (file != nullptr && file->getSQLID() != 0)
            ids->push_back(file->getSQLID());
        else if (zrcommon::ZRNumbers::isInt(field.getValue(), false) && zrcommon::ZRNumbers::toInt(field.getValue()) != 0)
            ids->push_back(zrcommon::ZRNumbers::toInt(field.getValue()));
    }
}

// Runs after the item is stored and needs a database, which save has checked. Both queues are
// merged into one list of ids and emptied, so a later save does not hand the same files over
// again.
void DataDialog::handOverDeletedFiles()
{
    if (m_PendingDeletedFiles.empty() && m_PendingDeletedFileIds.empty())
        return;
    std::vector<int> ids;
    for (const dataengine::File2& file : m_PendingDeletedFiles)
        ids.push_back(file.getSQLID());
    ids.insert(ids.end(), m_PendingDeletedFileIds.begin(), m_PendingDeletedFileIds.end());
    m_PendingDeletedFiles.clear();
    m_PendingDeletedFileIds.clear();
    const AutosavePause pause(*m_pData);
    // Each goes as the engine's own record marked deleted, so it leaves the file with the database's next save.
    for (const int id : ids) {
        dataengine::File2 record(0);
        // Leaves out an id of 0, one the database does not find, and one for which it gives a
        // record with another id.
        if (id == 0 || !m_pData->getFile(id, &record) || record.getSQLID() != id)
            continue;
        record.setDeleted();
        m_pData->storeFile(record);
    }
}

void DataDialog::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

// A viewport without extent or a form without fields leaves the bars as they are. setRange pulls a
// position beyond the new maximum back, which lays the fields out through scrollContentsBy; the
// call at the end covers the case where the position did not change.
void DataDialog::updateScrollRanges()
{
    const QSize client = viewport()->size();
    if (client.width() == 0 || client.height() == 0)
        return;
    const RECT bounds = computeFieldBounds(fieldRects());
    if (zrplatform::isRectEmpty(bounds))
        return;
    const ScrollSetup horizontal = computeScrollSetup(client.width(), bounds.right);
    horizontalScrollBar()->setRange(0, horizontal.maximum);
    horizontalScrollBar()->setPageStep(horizontal.pageStep);
    const ScrollSetup vertical = computeScrollSetup(client.height(), bounds.bottom);
    verticalScrollBar()->setRange(0, vertical.maximum);
    verticalScrollBar()->setPageStep(vertical.pageStep);
    layoutFields();
}

// The distances are not needed, since the fields are laid out anew from the bars' positions.
void DataDialog::scrollContentsBy(int, int)
{
    layoutFields();
    viewport()->update();
}

// ---- Mouse interaction and design commands

POINT DataDialog::formPoint(const QPoint& client) const
{
    // With the vertical bar at 200, a press at (30, 40) of the viewport is form point (30, 240).
    const QPoint scroll = getScrollPosition();
    return POINT{client.x() + scroll.x(), client.y() + scroll.y()};
}

void DataDialog::invalidateField(RECT rect)
{
    // The handles lie outside the field.
    rect.left -= 12;
    // A field from 100 to 200 has 88 to 213 repainted, the extra pixel at the far side allowing
    // for the exclusive edge. The rectangle comes in form coordinates and is shifted to the
    // viewport's below.
    rect.top -= 12;
    rect.right += 13;
    rect.bottom += 13;
    const QPoint scroll = getScrollPosition();
    zrplatform::offsetRect(rect, -scroll.x(), -scroll.y());
    viewport()->update(toQRect(rect));
}

QSize DataDialog::labelExtent(const std::wstring& name) const
{
    return zrgui::getGUITextExtent(zrgui::lineText(name), viewport(), &m_LabelsFont);
}

// The first control in list order that reports a hit wins. The test relies on DRAG_NONE being
// zero. hit may be null when only the mode is wanted; otherwise a miss sets it to null.
int DataDialog::hitTestFields(int x, int y, FieldCtrl** hit) const
{
    for (FieldCtrl* control : m_FieldControls) {
        if (const int mode = control->hitTest(x, y)) {
            if (hit != nullptr)
                *hit = control;
            return mode;
        }
    }
    if (hit != nullptr)
        *hit = nullptr;
    return FieldCtrl::DRAG_NONE;
}

void DataDialog::announceSelection()
{
    // The design splitter, which passes it to the field view; the first window above the host that listens.
    QWidget* host = parentWidget();
    for (QWidget* window = host != nullptr ? host->parentWidget() : nullptr; window != nullptr;
         window = window->parentWidget()) {
        if (auto* handler = dynamic_cast<zrplatform::MessageHandler*>(window)) {
            handler->handleMessage(zrplatform::WM_APP_FIELD_SELECTION_CHANGED,
                                   reinterpret_cast<zrplatform::WPARAM>(this), 0);
            return;
        }
    }
}

void DataDialog::clearSelection(bool silent)
{
    m_Selection.clear();
    viewport()->update();
    if (!silent)
        announceSelection();
}

// A plain press on an unselected field selects it alone, while one on a selected field keeps the
// whole selection so that the group can be dragged. Shift or Ctrl adds the field and does not
// remove one. A plain press beside the fields clears the selection. With arm false, as for the
// menu, no drag is prepared.
void DataDialog::selectAt(Qt::KeyboardModifiers flags, int x, int y, bool arm)
{
    FieldCtrl* hit = nullptr;
    const int mode = hitTestFields(x, y, &hit);
    m_nDragMode = arm ? mode : FieldCtrl::DRAG_NONE;
    const bool extend = (flags & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    const bool hitSelected = hit != nullptr && isSelected(hit, false);
    if (!extend && !hitSelected)
        m_Selection.clear();
    if (hit != nullptr && !hitSelected)
        m_Selection.push_back(hit);
    // mouseMoveEvent hands over the whole distance from the press each time, not the last step, so
    // moves have to be counted from these rectangles.
    for (FieldCtrl* control : m_Selection)
        control->setDragStartRect(control->getRect());
    for (const FieldCtrl* control : m_FieldControls)
        invalidateField(control->getRect());
    m_bDragArmed = false;
    if (arm)
        m_ArmTimer.start();
    announceSelection();
}

void DataDialog::selectAndPrepare(Qt::KeyboardModifiers flags, const POINT& point)
{
    selectAt(flags, point.x, point.y, true);
    // Without Ctrl a press may turn into dragging the files out; in preview, Ctrl is the key for
    // moving fields about the form instead.
    if ((flags & Qt::ControlModifier) == 0) {
        // The copies are written once a drag really starts: a click writes nothing.
        m_DragOutFiles.clear();
        m_bDragOutPending = true;
    }
    // The band's overlay, shown on a press beside the fields; a drag out hides it again as it starts.
    if (!m_bDesignMode && m_nDragMode == FieldCtrl::DRAG_NONE && m_pFinalDraw) {
        // An empty geometry keeps the overlay from showing the last band; mouseMoveEvent gives it
        // the new one.
        m_pFinalDraw->setGeometry(QRect());
        m_pFinalDraw->show();
    }
}

// The pending flag is cleared first, so one press writes its copies once even if none succeeds. A
// control that returns an empty path is left out. Written copies are registered with ZRTempFiles,
// through which onAfterDragAndDrop deletes them.
void DataDialog::writeDragOutCopies()
{
    m_bDragOutPending = false;
    for (FieldCtrl* control : m_Selection) {
        if (control->getField().rep() != dataengine::REP_FILE)
            continue;
        const std::wstring path = control->saveToTempFolder();
        if (path.empty())
            continue;
        m_DragOutFiles.push_back(path);
        zrcommon::ZRTempFiles::getInstance().add(path);
    }
}

void DataDialog::onAfterDragAndDrop()
{
    zrcommon::ZRTempFiles::getInstance().deleteAll();
}

// Adds the horizontal and vertical distance from the press: with a start distance of 10, a move by
// (6, 4) starts a drag and one by (6, 3) does not. The copies are written at that point, and with
// no file to carry the answer is false and the move goes on as a rubber band.
bool DataDialog::startsDragOut(const POINT& point)
{
    const int distance = std::abs(point.x - m_MouseDownPoint.x) + std::abs(point.y - m_MouseDownPoint.y);
    if (distance < QApplication::startDragDistance())
        return false;
    if (m_bDragOutPending)
        writeDragOutCopies();
    return !m_DragOutFiles.empty();
}

void DataDialog::mousePressEvent(QMouseEvent* event)
{
    const POINT point = formPoint(event->position().toPoint());
    const Qt::KeyboardModifiers flags = event->modifiers();
    if (event->button() == Qt::RightButton) {
        if (m_bDesignMode)
            showDesignMenu(flags, event->position().toPoint());
        else
            showPreviewMenu(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_bCaptured = true;
    m_MouseDownPoint = point;
    // The left top corner stays at the press point for the whole drag and the other corner follows
    // the mouse, so the rectangle can be inverted until it is normalized.
    m_RubberBand = RECT{point.x, point.y, point.x, point.y};
    if (!m_bDesignMode) {
        selectAndPrepare(flags, point);
        viewport()->repaint();
        return;
    }
    if (m_nCurrentTool == POINTER_TOOL_ID) {
        selectAndPrepare(flags, point);
    } else if (m_nCurrentTool == TAB_ORDER_TOOL_ID) {
        tabOrderClick(point.x, point.y);
    } else if (const int representation = representationOfTool(m_nCurrentTool)) {
        // Reached only for a tool with a nonzero representation; other tools insert nothing.
        insertField(representation, point.x, point.y);
        pushUndoSnapshot();
    }
}

// Without a captured press it only sets the cursor for what lies under the mouse. With one, it
// moves the selected fields, starts a drag out, or stretches the rubber band when the press hit no
// field.
void DataDialog::mouseMoveEvent(QMouseEvent* event)
{
    // The inserting and tab order tools act on the press alone.
    if (m_bDesignMode && m_nCurrentTool != POINTER_TOOL_ID)
        return;
    const POINT point = formPoint(event->position().toPoint());
    if ((event->buttons() & Qt::LeftButton) == 0 || !m_bCaptured) {
        m_nDragMode = hitTestFields(point.x, point.y, nullptr);
        // The wait cursor of a running save must not be replaced by a hover.
        if ((m_nBusyFlags & 1) == 0) {
            if (m_nDragMode == FieldCtrl::DRAG_LEFT || m_nDragMode == FieldCtrl::DRAG_RIGHT)
                viewport()->setCursor(Qt::SizeHorCursor);
            else if (m_nDragMode == FieldCtrl::DRAG_TOP || m_nDragMode == FieldCtrl::DRAG_BOTTOM)
                viewport()->setCursor(Qt::SizeVerCursor);
            else
                applyToolCursor();
        }
        viewport()->update();
        return;
    }
    const QPoint scroll = getScrollPosition();
    // A normalized copy is used because m_RubberBand itself has to keep the press point in its
    // left top corner, from which the displacement is measured.
    RECT oldBand = zrplatform::normalizeRect(m_RubberBand);
    zrplatform::offsetRect(oldBand, -scroll.x(), -scroll.y());
    m_RubberBand.right = point.x;
    m_RubberBand.bottom = point.y;
    const POINT displacement{point.x - m_RubberBand.left, point.y - m_RubberBand.top};
    // The area fields may move in reaches to the visible edge in form coordinates: a viewport 800
    // wide scrolled by 200 gives a right edge of 1000.
    const RECT bounds{0, 0, viewport()->width() + scroll.x(), viewport()->height() + scroll.y()};

    // The drag has to be armed by the timer, so a short click that slips a little moves nothing.
    // In preview Ctrl must also be held.
    if (m_bDragArmed && (m_bDesignMode || (event->modifiers() & Qt::ControlModifier) != 0)) {
        for (FieldCtrl* control : m_Selection) {
            // In preview a field is moved among the others, never onto one.
            if (!m_bDesignMode)
                collectObstacles(control, control->getObstacles());
            control->moveBy(displacement, m_nDragMode, bounds);
        }
    } else if (startsDragOut(point)) {
        // The drag runs its own loop; the button is up when it returns.
        m_bCaptured = false;
        if (m_pFinalDraw)
            m_pFinalDraw->hide();
        m_DropSource.startDragging(m_DragOutFiles);
        return;
    }
    if (m_nDragMode != FieldCtrl::DRAG_NONE)
        return;
    RECT newBand = zrplatform::normalizeRect(m_RubberBand);
    zrplatform::offsetRect(newBand, -scroll.x(), -scroll.y());
    // The old band is included so that its outline is erased, and the extra pixel covers the
    // exclusive edges.
    RECT dirty = zrplatform::unionRect(oldBand, newBand);
    dirty.right += 1;
    dirty.bottom += 1;
    viewport()->update(toQRect(dirty));
    if (m_pFinalDraw)
        m_pFinalDraw->setGeometry(toQRect(newBand));
}

void DataDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bCaptured)
        return;
    const POINT point = formPoint(event->position().toPoint());
    // Needed only for a move or resize in design mode that ended away from the press point.
    if (m_bDesignMode && m_nDragMode != FieldCtrl::DRAG_NONE && !(point == m_MouseDownPoint))
        pushUndoSnapshot();
    if (m_pFinalDraw)
        m_pFinalDraw->hide();
    m_bCaptured = false;
    m_ArmTimer.stop();
    // A band pulled up or to the left is inverted, and containsRect needs its edges in order.
    m_RubberBand = zrplatform::normalizeRect(m_RubberBand);
    if (m_nDragMode == FieldCtrl::DRAG_NONE) {
        for (FieldCtrl* control : m_FieldControls) {
            // In preview the band picks up file fields only. A field has to lie wholly inside, and
            // what the press had already selected stays selected.
            const bool takesPart = m_bDesignMode || control->getField().type() == dataengine::TYPE_FILE;
            if (takesPart && !isSelected(control, false) && zrplatform::containsRect(m_RubberBand, control->getRect()))
                m_Selection.push_back(control);
        }
        // paintEvent draws whatever band is left here, so it is emptied before the repaint.
        m_RubberBand = RECT{};
        announceSelection();
    } else {
        m_RubberBand = RECT{};
    }
    viewport()->repaint();
}

// A label is made as large as its name in the captions' font; other fields take the default size.
// The undo snapshot is left to mousePressEvent, so another caller has to take its own.
void DataDialog::insertField(int representation, int x, int y)
{
    ++m_nNewFieldCounter;
    const NewFieldDefaults defaults = NewFieldDefaults::forRepresentation(representation, m_nNewFieldCounter);
    QSize size(defaults.width, defaults.height);
    if (representation == dataengine::REP_LABEL)
        size = labelExtent(defaults.name);
    const RECT rect{x, y, x + size.width(), y + size.height()};
    const dataengine::Field field =
        m_WorkingEntity.addField(defaults.name, defaults.type, representation, defaults.style, rect, false);
    FieldCtrl* control = createFieldControl(field);
    control->setLabelsFont(m_LabelsFont);
    m_FieldControls.push_back(control);
    updateScrollRanges();
    viewport()->update();
}

// The list handed to TabOrderNumbering runs parallel to m_FieldControls, so its indices serve for
// both. A press counts only on a field's body, where hitTest gives DRAG_MOVE, and clicked stays -1
// when there is none. A negative partner means that no number changes.
void DataDialog::tabOrderClick(int x, int y)
{
    std::vector<TabOrderNumbering::Control> controls;
    int clicked = -1;
    for (const FieldCtrl* control : m_FieldControls) {
        if (clicked < 0 && control->hitTest(x, y) == FieldCtrl::DRAG_MOVE)
            clicked = static_cast<int>(controls.size());
        controls.push_back({control->getField().taborder(),
                            (control->getField().getWindowStyle() & zrplatform::WS_TABSTOP) != 0});
    }
    const TabOrderNumbering::Step step = TabOrderNumbering::click(controls, clicked, m_nTabOrderCursor);
    m_nTabOrderCursor = step.cursor;
    if (step.partner < 0)
        return;
    // Two numbers change hands: with the clicked field at 5 and the new cursor at 2, the partner
    // gets 5 and the clicked field 2. The old number comes from the list taken before, so the
    // order of the two calls does not matter.
    m_FieldControls[step.partner]->setTabOrder(controls[clicked].taborder);
    m_FieldControls[clicked]->setTabOrder(step.cursor);
    pushUndoSnapshot();
    viewport()->update();
}

// Choosing the current tool again does nothing, so a tab order run in progress goes on; changing
// to that tool from another starts it afresh. Any tool but the pointer drops the selection.
void DataDialog::setTool(const int& id)
{
    if (id == m_nCurrentTool)
        return;
    m_nCurrentTool = id;
    if (id != POINTER_TOOL_ID)
        clearSelection(false);
    if (id == TAB_ORDER_TOOL_ID)
        m_nTabOrderCursor = -1;
    applyToolCursor();
    viewport()->update();
}

void DataDialog::applyToolCursor()
{
    // Zero stands for no cursor of its own: outside design mode, or for a tool that has none, the
    // viewport falls back to the inherited cursor.
    const unsigned resource = m_bDesignMode ? cursorOfTool(m_nCurrentTool) : 0;
    if (resource != 0)
        viewport()->setCursor(zrgui::ZRResources::loadCursor(resource));
    else
        viewport()->unsetCursor();
}

void DataDialog::showDesignMenu(Qt::KeyboardModifiers flags, const QPoint& client)
{
    const POINT point = formPoint(client);
    // Selects before the menu is built, since its entries depend on the selection, and without
    // arming a drag.
    selectAt(flags, point.x, point.y, false);
    const bool canUndo = m_pData != nullptr && m_pData->getUndoHistory().canUndo();
    const bool canRedo = m_pData != nullptr && m_pData->getUndoHistory().canRedo();
    QMenu menu(this);
    const auto add = [&menu](const char* text, int command, bool enabled) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setData(command);
        action->setEnabled(enabled);
    };
    add("Arrow tool", POINTER_TOOL_ID, m_nCurrentTool != POINTER_TOOL_ID);
    menu.addSeparator();
    add("Undo", ID_UNDO, canUndo);
    add("Redo", ID_REDO, canRedo);
    menu.addSeparator();
    add("Delete", ID_DELETE, !m_Selection.empty());
    if (m_Selection.size() == 1)
        m_Selection.front()->appendContextMenu(menu);

    const QPointer<DataDialog> self(this);
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(client));
    // The window can be destroyed while the menu is open, so this comes before any use of a
    // member.
    if (self.isNull() || chosen == nullptr)
        return;
    // The action's data is its command. Tool ids, the menu's own ids and the field control's
    // command share this one switch, so a new one must differ from all of them.
    switch (chosen->data().toInt()) {
    case EditBoxFieldCtrl::CONVERT_TO_DATETIME_COMMAND:
        if (!m_Selection.empty()) {
            dataengine::FieldChange change;
            change.assignField(m_Selection.front()->getField());
            // The flags are cleared after the field has been taken over and before the
            // representation is marked as changed; clearing later would lose that mark.
            change.clearFlags();
            change.setRep(dataengine::REP_DATETIME);
            change.representationChanged = true;
            applyFieldChange(change);
        }
        break;
    case ID_DELETE:
        deleteSelectedFields();
        break;
    case POINTER_TOOL_ID:
        if (auto* host = dynamic_cast<zrplatform::MessageHandler*>(parentWidget()))
            host->handleMessage(zrplatform::WM_APP_SET_DESIGN_TOOL, POINTER_TOOL_ID, 0);
        break;
    case ID_UNDO:
        undoRedo(true);
        break;
    case ID_REDO:
        undoRedo(false);
        break;
    default:
        break;
    }
}

// The menu and the file dialog each run an event loop, so each is followed by a test that the
// window still exists. The files are placed where the menu was opened.
void DataDialog::showPreviewMenu(const QPoint& client)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Add file(s)"))->setData(ID_ADD_FILES);
    const QPointer<DataDialog> self(this);
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(client));
    if (self.isNull() || chosen == nullptr)
        return;
    const QStringList chosenFiles =
        QFileDialog::getOpenFileNames(this, QString(), QString(), QStringLiteral("All files (*)"));
    if (self.isNull() || chosenFiles.isEmpty())
        return;
    std::list<std::wstring> paths;
    for (const QString& path : chosenFiles)
        paths.push_back(path.toStdWString());
    addFiles(paths, client.x(), client.y());
}

// The fields are copied and taken out of the working entity while their controls still exist. The
// selection is emptied before it is announced, so no listener meets a deleted control, and the
// snapshot comes last because it reads the values of the controls that remain.
void DataDialog::deleteSelectedFields()
{
    if (m_Selection.empty())
        return;
    std::vector<dataengine::Field> removed;
    for (const FieldCtrl* control : m_Selection)
        removed.push_back(control->getField());
    m_WorkingEntity.removeFields(removed);
    for (FieldCtrl* control : m_Selection) {
        m_FieldControls.erase(std::find(m_FieldControls.begin(), m_FieldControls.end(), control));
        control->destroyWindows();
        delete control;
    }
    m_Selection.clear();
    viewport()->update();
    announceSelection();
    pushUndoSnapshot();
}

void DataDialog::arrangeFields(const int& kind)
{
    if (m_Selection.size() < 2)
        return;
    // The moves refer to fields by index, so the rectangles and this copy have to keep the same
    // order.
    const std::vector<FieldCtrl*> selection = m_Selection;
    std::vector<RECT> rects;
    for (const FieldCtrl* control : selection)
        rects.push_back(control->getRect());
    for (const ArrangeGeometry::Move& move : ArrangeGeometry::computeMoves(kind, rects)) {
        FieldCtrl* control = selection[move.index];
        // moveBy works from the start rectangle, which must be where the field is now and not
        // where an earlier drag began.
        control->setDragStartRect(control->getRect());
        control->moveBy(move.displacement, move.mode, RECT{});
    }
    updateScrollRanges();
    viewport()->update();
    pushUndoSnapshot();
}

// The new control takes the old one's place in both lists, so the order of the fields and the
// primary selection stay. The old control is deleted here: a caller must not use it again and,
// when looping, has to go over a copy of the selection.
FieldCtrl* DataDialog::replaceControl(FieldCtrl* old, const dataengine::Field& field)
{
    FieldCtrl* control = createFieldControl(field);
    control->setLabelsFont(m_LabelsFont);
    control->layoutWindows();
    std::replace(m_FieldControls.begin(), m_FieldControls.end(), old, control);
    std::replace(m_Selection.begin(), m_Selection.end(), old, control);
    old->destroyWindows();
    delete old;
    return control;
}

// Changes each selected field by replacing its control with one built from the changed field, as
// another representation needs another class. One snapshot at the end makes the whole selection a
// single step to undo.
void DataDialog::applyFieldChange(const dataengine::FieldChange& change)
{
    const std::vector<FieldCtrl*> selection = m_Selection;
    for (FieldCtrl* old : selection) {
        dataengine::Field field = old->getField();
        dataengine::FieldChange allowed = change;
        const int representation = change.representationChanged ? change.rep() : field.rep();
        // Value types are bits, and the representation the field will have decides which are
        // allowed. A type that does not fit is left out for that field, while the other changes
        // still apply.
        if ((dataengine::getAllowedValueTypes(representation) & change.type()) == 0)
            allowed.typeChanged = false;
        const RECT oldRect = field.pos();
        allowed.applyTo(field);
        if (change.nameChanged && old->getField().rep() == dataengine::REP_LABEL) {
            const QSize extent = labelExtent(field.name());
            // A renamed label keeps its left top corner and takes the size of its new text: at
            // (10, 10) with an extent of 80 by 16 it becomes {10, 10, 90, 26}.
            field.setRect(RECT{oldRect.left, oldRect.top, oldRect.left + extent.width(), oldRect.top + extent.height()});
        }
        // Both the old and the new place are repainted, since the change can move or resize the
        // field.
        invalidateField(oldRect);
        const FieldCtrl* control = replaceControl(old, field);
        invalidateField(control->getRect());
    }
    announceSelection();
    pushUndoSnapshot();
}

void DataDialog::adjustLabelSizes()
{
    setUpdatesEnabled(false);
    // The window's own resolution: a painter cannot open on a widget outside its paint event.
    QImage surface(1, 1, QImage::Format_ARGB32);
    // An image counts in dots per metre, and an inch is 0.0254 metres: 96 dots per inch become
    // 3780. Without this the text would be measured at another size than the window shows.
    surface.setDotsPerMeterX(qRound(viewport()->logicalDpiX() / 0.0254));
    surface.setDotsPerMeterY(qRound(viewport()->logicalDpiY() / 0.0254));
    bool fitted = false;
    {
        QPainter painter(&surface);
        // fitToText stands on the left of the or, so it runs for every control even after one has
        // already been resized.
        for (FieldCtrl* control : m_FieldControls)
            fitted = control->fitToText(painter) || fitted;
    }
    if (fitted)
        pushUndoSnapshot();
    setUpdatesEnabled(true);
    viewport()->update();
}

// Call it after a change, when the controls already show the new state. The values are gathered
// into a copy, so the working entity stays as it is.
void DataDialog::pushUndoSnapshot()
{
    if (m_pData == nullptr)
        return;
    const DataScope scope(m_pData);
    dataengine::Entity snapshot = m_WorkingEntity;
    takeShownValues(snapshot, true);
    dataengine::UndoHistory& history = m_pData->getUndoHistory();
    // A step that changed nothing (a drag back to its start, labels that already fit) is no step to undo.
    if (history.current() == snapshot)
        return;
    history.push(snapshot);
}

void DataDialog::undoRedo(bool undo)
{
    if (m_pData == nullptr)
        return;
    dataengine::UndoHistory& history = m_pData->getUndoHistory();
    // Loading the empty definition the history gives when it cannot move would lose the form.
    if (undo ? !history.canUndo() : !history.canRedo())
        return;
    const dataengine::Entity snapshot = undo ? history.undo() : history.redo();
    // replaceForm takes no snapshot of its own, so the history's position is moved by undo and
    // redo alone.
    replaceForm(snapshot);
}

// The selection is remembered by order ids because clearForm deletes the controls it points to.
void DataDialog::replaceForm(const dataengine::Entity& entity)
{
    std::vector<int> selectedIds;
    for (const FieldCtrl* control : m_Selection)
        selectedIds.push_back(control->getField().orderid());
    // loadForm sets the baseline to the form it is given, so the earlier one is kept aside and put
    // back.
    const dataengine::Entity baseline = m_BaselineEntity;
    clearForm();
    loadForm(entity);
    layoutFields();
    // Undoing does not make the form count as saved.
    m_BaselineEntity = baseline;
    m_Selection.clear();
    // Fields the loaded form no longer has drop out of the selection. The rest come back in the
    // order of the controls, not the order in which they were selected, so the primary field can
    // be another one.
    for (FieldCtrl* control : m_FieldControls)
        if (std::find(selectedIds.begin(), selectedIds.end(), control->getField().orderid()) != selectedIds.end())
            m_Selection.push_back(control);
    updateScrollRanges();
    viewport()->update();
    announceSelection();
}

// Gives copies, so the caller can keep them after the controls are gone. The working entity is as
// it was last gathered; nothing is read from the controls here.
void DataDialog::getSelectedFields(std::vector<dataengine::Field>& out, dataengine::Entity& working,
                                   dataengine::Entity& baseline) const
{
    out.clear();
    for (const FieldCtrl* control : m_Selection)
        out.push_back(control->getField());
    working = m_WorkingEntity;
    baseline = m_BaselineEntity;
}

// For a field that is not a file the whole rectangle blocks, for an unselected file only the parts
// it occupies. Other selected files are left out because they move along in the same drag. The
// list is emptied first, as mouseMoveEvent passes the moving control's own list again on each
// move.
void DataDialog::collectObstacles(FieldCtrl* moving, std::vector<RECT>& out) const
{
    out.clear();
    for (const FieldCtrl* control : m_FieldControls) {
        if (control == moving)
            continue;
        if (control->getField().type() != dataengine::TYPE_FILE) {
            out.push_back(control->getRect());
        } else if (!isSelected(control, false)) {
            const std::vector<RECT> occupied = control->getOccupiedRects();
            out.insert(out.end(), occupied.begin(), occupied.end());
        }
    }
}

} // namespace dataview
