#include "dataview/DataDialog.h"

#include "common/ThreadPool.h"
#include "common/ZRBitMask.h"
#include "common/ZRException.h"
#include "common/ZRFileUtils.h"
#include "common/ZRNumbers.h"
#include "dataengine/Alarm.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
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
#include "dataview/DateTimeFieldCtrl.h"
#include "dataview/EditBoxFieldCtrl.h"
#include "dataview/FileFieldCtrl.h"
#include "dataview/FinalDrawCtrl.h"
#include "dataview/ImageFieldCtrl.h"
#include "dataview/KeptValueFieldCtrl.h"
#include "dataview/LabelFieldCtrl.h"
#include "platform/Format.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/qt/LogFontConversion.h"
#include "shell/CommandIds.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace dataview {

namespace {

// The open database's records for the time of an operation, when the window has one.
class DataScope {
public:
    explicit DataScope(dataengine::Data* data)
    {
        if (data != nullptr)
            m_Scope.emplace(*data->getConnection());
    }

private:
    std::optional<dataengine::DatabaseScope> m_Scope;
};

// Bit 0 of the busy flags while it lives: the window shows the wait cursor.
class BusyScope {
public:
    BusyScope(int& flags, QWidget* window) : m_nFlags(flags), m_pWindow(window)
    {
        m_nFlags |= 1;
        window->setCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        m_nFlags &= ~1;
        if (m_pWindow)
            m_pWindow->unsetCursor();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_nFlags;
    QPointer<QWidget> m_pWindow;
};

// The keys the focused field keeps from the main window's accelerators.
bool isDialogKey(const QKeyEvent& key)
{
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

} // namespace

DataDialog::ScrollSetup DataDialog::computeScrollSetup(int clientExtent, int boundsEdge)
{
    if (clientExtent >= boundsEdge)
        return ScrollSetup{};
    return ScrollSetup{true, boundsEdge + 20 - clientExtent, clientExtent};
}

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

RECT DataDialog::findFreeFileRect(RECT rect, const std::vector<RECT>& occupied)
{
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
}

DataDialog::~DataDialog()
{
    m_DropTarget.destroy();
    if (m_pData != nullptr)
        m_pData->removeListener(handle());
    clearForm();
}

void DataDialog::setMode(bool design, dataengine::Data* data)
{
    m_bDesignMode = design;
    if (data == nullptr || data == m_pData)
        return;
    if (m_pData != nullptr)
        m_pData->removeListener(handle());
    m_pData = data;
    m_pData->addListener(handle(), dataengine::DATA_EVENT_PROPERTIES);
    applyFonts();
}

void DataDialog::applyFonts()
{
    const DataScope scope(m_pData);
    const dataengine::Properties& properties = dataengine::getProperties();
    const QFont controls = zrplatform::toQFont(properties.controls_font, this);
    setFormFont(&controls);
    m_LabelsFont = zrplatform::toQFont(properties.labels_font, this);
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

QStyle* DataDialog::getTheme() const
{
    return style();
}

QPoint DataDialog::getScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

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

FieldCtrl* DataDialog::createFieldControl(dataengine::Field field)
{
    FieldCtrl* control = nullptr;
    switch (field.rep) {
    case dataengine::REP_LABEL:
        control = new LabelFieldCtrl(field, this, m_bDesignMode);
        break;
    case dataengine::REP_EDITBOX:
        control = new EditBoxFieldCtrl(field, this, m_bDesignMode);
        break;
    case dataengine::REP_COMBOBOX:
        control = new ComboBoxFieldCtrl(field, this, m_bDesignMode);
        break;
    case dataengine::REP_DATETIME:
        control = new DateTimeFieldCtrl(field, this, m_bDesignMode);
        break;
    case dataengine::REP_FILE:
        control = new FileFieldCtrl(field, this, m_bDesignMode);
        break;
    case dataengine::REP_ALARM:
        control = new AlarmFieldCtrl(field, this, m_bDesignMode);
        break;
    case dataengine::REP_IMAGE:
        control = new ImageFieldCtrl(field, this, m_bDesignMode);
        break;
    default:
        control = new KeptValueFieldCtrl(field, this, m_bDesignMode);
        break;
    }
    if (!m_bDesignMode) {
        control->createWindows();
        if (m_pFinalDraw)
            m_pFinalDraw->raise();
        control->loadValue();
    }
    return control;
}

FieldCtrl* DataDialog::addFieldControl(const dataengine::Field& field)
{
    const auto sameFile = [&field](const FieldCtrl* control) {
        return control->getField().type == dataengine::TYPE_FILE && control->getField().type == field.type &&
               control->getField().getValue() == field.getValue();
    };
    if (std::any_of(m_FieldControls.begin(), m_FieldControls.end(), sameFile))
        return nullptr;
    FieldCtrl* control = createFieldControl(field);
    m_FieldControls.push_back(control);
    return control;
}

void DataDialog::loadForm(const dataengine::Entity& entity)
{
    const DataScope scope(m_pData);
    m_bFirstPaint = false;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (auto* host = dynamic_cast<zrplatform::MessageHandler*>(parentWidget()))
        host->handleMessage(zrplatform::WM_APP_SET_DESIGN_TOOL, POINTER_TOOL, 0);

    m_BaselineEntity = entity;
    m_WorkingEntity = m_BaselineEntity;
    if ((!m_bDesignMode && m_WorkingEntity.id == -1) || (m_bDesignMode && m_WorkingEntity.defid == -1)) {
        const dataengine::Entity highest = !m_bDesignMode && m_pData != nullptr
                                               ? m_pData->getHighestValues(m_WorkingEntity.defid)
                                               : dataengine::Entity();
        dataengine::Entity::initializeNew(m_WorkingEntity, m_bDesignMode, highest);
    }

    dataengine::Entity source = m_bDesignMode || m_pData == nullptr ? m_WorkingEntity
                                                                    : m_pData->getEntityDef(m_WorkingEntity.defid);
    std::vector<dataengine::Field> listed = source.getFieldList();
    std::stable_sort(listed.begin(), listed.end(), dataengine::Field::lessByTabOrder);

    // Loaders of earlier file and picture fields that have ended are released.
    if (m_pThreadPool != nullptr)
        m_pThreadPool->cleanup(false);

    QWidget* focus = nullptr;
    for (const dataengine::Field& listedField : listed) {
        const auto found = m_WorkingEntity.fields.find(listedField.orderid);
        if (found == m_WorkingEntity.fields.end())
            continue;
        dataengine::Field field = found->second;
        // A postponed reminder does not outlive the opening of its item; an empty alarm stays empty.
        if (!m_bDesignMode && field.type == dataengine::TYPE_ALARM && !field.value.empty()) {
            dataengine::Alarm alarm(field.value);
            alarm.remind = SYSTEMTIME{};
            field.value = alarm.toString();
        }
        m_WorkingEntity.updateField(field);
        m_BaselineEntity.updateField(field);
        FieldCtrl* control = createFieldControl(field);
        m_FieldControls.push_back(control);
        if (!m_bDesignMode && focus == nullptr)
            focus = control->getFocusWindow();
    }
    for (const auto& [orderId, field] : m_WorkingEntity.userfields)
        addFieldControl(field);
    for (FieldCtrl* control : m_FieldControls)
        control->setLabelsFont(m_LabelsFont);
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

void DataDialog::deleteFieldControls()
{
    for (FieldCtrl* control : m_FieldControls) {
        control->destroyWindows();
        delete control;
    }
    m_FieldControls.clear();
    m_Selection.clear();
}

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

void DataDialog::collectValues(dataengine::Entity::FieldMap& definitionFields, dataengine::Entity::FieldMap& userFields,
                               bool noCheck)
{
    definitionFields.clear();
    userFields.clear();
    for (FieldCtrl* control : m_FieldControls) {
        control->storeValue(noCheck);
        const dataengine::Field& field = control->getField();
        (field.type == dataengine::TYPE_FILE ? userFields : definitionFields)[field.orderid] = field;
    }
}

void DataDialog::takeShownValues(dataengine::Entity& entity, bool noCheck)
{
    dataengine::Entity::FieldMap definitionFields;
    dataengine::Entity::FieldMap userFields;
    collectValues(definitionFields, userFields, noCheck);
    entity.setFields(definitionFields);
    entity.setUserFields(userFields);
}

bool DataDialog::isModified(const zrcommon::ZRBitMask& categories)
{
    const DataScope scope(m_pData);
    takeShownValues(m_WorkingEntity, true);
    if (isVisible())
        m_WorkingEntity.cats_mask = categories;
    return m_WorkingEntity != m_BaselineEntity;
}

void DataDialog::getShownItem(dataengine::Entity& out, const zrcommon::ZRBitMask& categories)
{
    const DataScope scope(m_pData);
    dataengine::Entity shown = m_WorkingEntity;
    takeShownValues(shown, true);
    shown.cats_mask = categories;
    out = shown;
}

bool DataDialog::showError(const QString& text)
{
    const QPointer<DataDialog> self(this);
    QMessageBox box(QMessageBox::Critical, toQString(dataengine::getProductName()), text, QMessageBox::Ok, this);
    box.exec();
    return !self.isNull();
}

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
        } else {
            if (dataengine::getSettings().enforce_category_assignment && categories.none())
                throw dataengine::ValidationException(L"You must assign this item to at least one category.");
            dataengine::UserEntity item;
            static_cast<dataengine::Entity&>(item) = m_WorkingEntity;
            m_pData->saveUserItem(item, handle());
            m_WorkingEntity = item;
            for (FieldCtrl* control : m_FieldControls)
                control->onItemSaved();
        }
        m_BaselineEntity = m_WorkingEntity;
        // Only once the item is stored: a refused save must not cost the user the files it still shows.
        handOverDeletedFiles();
        return true;
    } catch (const dataengine::ValidationException& e) {
        failure = e.message.empty() ? QStringLiteral("Data validation failed (unknown problem)") : toQString(e.message);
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

void DataDialog::addFiles(const std::list<std::wstring>& paths, int x, int y)
{
    if (m_pData == nullptr)
        return;
    const QPoint scroll = getScrollPosition();
    RECT rect{x + scroll.x(), y + scroll.y(), x + scroll.x() + 128, y + scroll.y() + 101};
    {
        const AutosavePause pause(*m_pData);
        const DataScope scope(m_pData);
        for (const std::wstring& path : paths) {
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
            m_pData->getFile(id, &stored);
            rect = findFreeFileRect(rect, fieldRects());
            const std::wstring name =
                m_WorkingEntity.makeUniqueUserFieldName(zrcommon::ZRFileUtils::getFileName(path));
            dataengine::Field field =
                m_WorkingEntity.addField(name, dataengine::TYPE_FILE, dataengine::REP_FILE, 0, rect, true);
            field.value = std::to_wstring(id);
            m_WorkingEntity.userfields[field.orderid] = field;
            if (FieldCtrl* control = addFieldControl(field)) {
                auto* fileControl = static_cast<FileFieldCtrl*>(control);
                fileControl->setFile(stored);
                control->layoutWindows();
                const int left = control->getRect().right + 20;
                rect = RECT{left, rect.top, left + 128, rect.bottom};
                fileControl->startLoading();
            }
        }
    }
    updateScrollRanges();
    viewport()->update();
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

void DataDialog::reloadIfChangedElsewhere(int itemId, zrplatform::HWND origin)
{
    if (m_pData == nullptr || origin == handle() || itemId != m_WorkingEntity.id)
        return;
    const dataengine::Entity stored = m_pData->getUserItem(itemId);
    if (stored == m_WorkingEntity)
        return;
    const QPointer<DataDialog> self(this);
    QMessageBox box(QMessageBox::Warning, toQString(dataengine::getProductName()),
                    QStringLiteral("The item has been modified outside this window. Do you want to realod it?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    const int answer = box.exec();
    if (self.isNull() || answer != QMessageBox::Yes)
        return;
    clearForm();
    loadForm(stored);
    layoutFields();
    updateScrollRanges();
}

zrplatform::LRESULT DataDialog::handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                              zrplatform::LPARAM lParam)
{
    switch (message) {
    case zrplatform::WM_APP_PROPERTIES_CHANGED:
        applyFonts();
        return 1;
    case zrplatform::WM_APP_SETTINGS_CHANGED:
        viewport()->update();
        return 1;
    case zrplatform::WM_APP_CATEGORY_CHECKED:
        if (isVisible() && !m_bDesignMode && wParam != 0) {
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
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void DataDialog::paintEvent(QPaintEvent*)
{
    if (!m_bFirstPaint) {
        m_bFirstPaint = true;
        zrplatform::postMessage(handle(), zrplatform::WM_APP_LOAD_FILE_FIELDS, 0, 0);
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), getFormsColor());
    if (!m_bDesignMode)
        return;
    for (FieldCtrl* control : m_FieldControls)
        if (!isSelected(control, false))
            control->draw(painter, m_nCurrentTool);
    for (FieldCtrl* control : m_Selection)
        control->draw(painter, m_nCurrentTool);
    if (m_nDragMode != FieldCtrl::DRAG_NONE)
        return;
    RECT band = m_RubberBand;
    if (band.left > band.right)
        std::swap(band.left, band.right);
    if (band.top > band.bottom)
        std::swap(band.top, band.bottom);
    if (zrplatform::isRectEmpty(band))
        return;
    const QPoint scroll = getScrollPosition();
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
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

void DataDialog::deleteSelectedFiles()
{
    setUpdatesEnabled(false);
    const std::vector<FieldCtrl*> selected = m_Selection;
    for (FieldCtrl* control : selected) {
        const dataengine::Field& field = control->getField();
        if (field.type != dataengine::TYPE_FILE)
            continue;
        const auto* fileControl = dynamic_cast<const FileFieldCtrl*>(control);
        const dataengine::File2* file = fileControl != nullptr ? fileControl->getFile() : nullptr;
        if (file != nullptr && file->getSQLID() != 0) {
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

void DataDialog::collectFileIds(std::list<int>* ids) const
{
    if (ids == nullptr)
        return;
    ids->clear();
    for (const FieldCtrl* control : m_Selection) {
        const dataengine::Field& field = control->getField();
        if (field.type != dataengine::TYPE_FILE)
            continue;
        const auto* fileControl = dynamic_cast<const FileFieldCtrl*>(control);
        const dataengine::File2* file = fileControl != nullptr ? fileControl->getFile() : nullptr;
        if (file != nullptr && file->getSQLID() != 0)
            ids->push_back(file->getSQLID());
        else if (zrcommon::ZRNumbers::isInt(field.getValue(), false) && zrcommon::ZRNumbers::toInt(field.getValue()) != 0)
            ids->push_back(zrcommon::ZRNumbers::toInt(field.getValue()));
    }
}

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

void DataDialog::scrollContentsBy(int, int)
{
    layoutFields();
    viewport()->update();
}

} // namespace dataview
