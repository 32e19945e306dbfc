/*
 * Shows a file as an icon with a caption beneath it and brings in its content through a loader
 * thread. The field's value is the file's id as text; createWindows reads the record for it,
 * startLoading takes a matching loader from the thread pool or starts a new one, and
 * takeLoadedFile puts the result in place of the current file. storeValue goes the other way and
 * writes the id of a newly stored file into the field. On destruction the icon is detached first,
 * then a running loader is handed to the pool.
 */
#include "dataview/FileFieldCtrl.h"

#include "common/ThreadPool.h"
#include "common/ZRAppUtils.h"
#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "dataengine/Data.h"
#include "dataengine/File2.h"
#include "dataengine/ValidationException.h"
#include "dataview/AutosavePause.h"
#include "dataview/DDFile.h"
#include "dataview/DDStatic.h"
#include "dataview/DataDialog.h"
#include "dataview/FileLoaderThread.h"
#include "platform/FilePath.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "zrgui/CellData.h"
#include "zrgui/ZRCtrlDrawingTools.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>

#include <filesystem>
#include <utility>

namespace dataview {

namespace {

QRect toScreen(RECT r, const QPoint& scroll)
{
    zrplatform::offsetRect(r, -scroll.x(), -scroll.y());
    return QRect(r.left, r.top, zrplatform::rectWidth(r), zrplatform::rectHeight(r));
}

bool contains(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool meets(const RECT& a, const RECT& b)
{
    return !zrplatform::isRectEmpty(zrplatform::intersectRect(a, b));
}

Qt::Alignment toQtAlignment(int alignment)
{
    switch (alignment) {
    case zrgui::ZRCtrlDrawingTools::ALIGN_LEFT:
        return Qt::AlignLeft | Qt::AlignTop;
    case zrgui::ZRCtrlDrawingTools::ALIGN_RIGHT:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        // Every value other than left and right is centred; the text starts at the top in each
        // case.
        return Qt::AlignHCenter | Qt::AlignTop;
    }
}

} // namespace

FileFieldCtrl::FileFieldCtrl(dataengine::Field field, DataDialog* parent, bool designMode)
    : FieldCtrl(std::move(field), parent, designMode)
{
}

FileFieldCtrl::~FileFieldCtrl()
{
    // The base class destructor could not do this, since by then the overrides here are gone. It
    // runs while the members still exist, so the loader is released properly.
    destroyWindows();
}

int FileFieldCtrl::fileId() const
{
    const std::wstring value = m_Field.getValue();
    // 0 stands for no file: a value that is no number gives it too, and createWindows and
    // startLoading then leave the database alone.
    return zrcommon::ZRNumbers::isInt(value, false) ? zrcommon::ZRNumbers::toInt(value) : 0;
}

void FileFieldCtrl::createWindows()
{
    // A value that is no number leaves m_pFile null, and then storeValue and saveToTempFolder have
    // nothing to work on. The value 0 gives an empty file object instead.
    if (zrcommon::ZRNumbers::isInt(m_Field.getValue(), false)) {
        m_pFile = std::make_unique<dataengine::File2>(0);
        const int id = fileId();
        dataengine::Data* data = m_pParent->getData();
        if (id != 0 && data != nullptr) {
            try {
                data->getFile(id, m_pFile.get());
            } catch (const zrcommon::ZRException&) {
                // The windows are still created, so the field stays visible; the flag keeps
                // startLoading from asking for the content of a record that could not be read.
                m_bRecordError = true;
            }
        }
    }
    QWidget* parent = m_pParent->getClientWindow();
    m_pIcon = new DDFile(this, parent);
    m_pIcon->show();
    m_pCaption = new DDStatic(this, parent);
    m_pCaption->setFont(QApplication::font());
    m_pCaption->setWordWrap(true);
    m_pCaption->show();
    layoutWindows();
}

int FileFieldCtrl::computeRects(int x, int y, RECT& icon, RECT& caption, const std::wstring& name,
                                QString* fitted) const
{
    icon = RECT{x, y, x + ICON_SIDE, y + ICON_SIDE};
    QRect box(x, icon.bottom + CAPTION_GAP, CAPTION_WIDTH, CAPTION_HEIGHT);
    // No file's name is longer than a cell holds; a damaged record's name of megabytes was broken into lines and
    // laid out whole at each layout, which held the form for a minute.
    QString text = zrgui::lineText(name);
    // The text must be measured in the font the caption window draws with, or the fitted lines
    // would not match what is shown.
    const QFont font = m_pCaption != nullptr ? m_pCaption->font() : QApplication::font();
    const int alignment = zrgui::ZRCtrlDrawingTools::fitTextToRect(text, box, QFontMetrics(font));
    caption = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    if (m_pIcon != nullptr) {
        const bool iconNarrower = zrplatform::rectWidth(icon) < zrplatform::rectWidth(caption);
        RECT& narrower = iconNarrower ? icon : caption;
        const RECT& wider = iconNarrower ? caption : icon;
        // Centres the narrower rectangle on the wider one. For an icon 32 wide and a caption 100
        // wide the icon moves right by 50 - 16 = 34.
        zrplatform::offsetRect(narrower, zrplatform::rectWidth(wider) / 2 - zrplatform::rectWidth(narrower) / 2, 0);
    }
    if (fitted != nullptr)
        *fitted = text;
    return alignment;
}

void FileFieldCtrl::layoutWindows()
{
    if (m_bDesignMode || m_pIcon == nullptr)
        return;
    QString text;
    // The two member rectangles stay in form coordinates, which getRect, hitTest and
    // getOccupiedRects rely on; the scroll position is taken off for the windows alone.
    const int alignment =
        computeRects(m_Field.pos().left, m_Field.pos().top, m_IconRect, m_CaptionRect, m_Field.name(), &text);
    const QPoint scroll = m_pParent->getScrollPosition();
    m_pCaption->setAlignment(toQtAlignment(alignment));
    m_pCaption->setText(text);
    m_pCaption->setGeometry(toScreen(m_CaptionRect, scroll));
    m_pCaption->update();
    m_pIcon->setGeometry(toScreen(m_IconRect, scroll));
    m_pIcon->update();
}

void FileFieldCtrl::destroyWindows()
{
    // The icon window hears nothing more, so a loader that still delivers reaches no control that is going.
    if (m_pIcon != nullptr)
        m_pIcon->detach();
    releaseLoader();
    destroyWindow(m_pIcon);
    m_pIcon = nullptr;
    destroyWindow(m_pCaption);
    m_pCaption = nullptr;
}

void FileFieldCtrl::releaseLoader()
{
    if (!m_pLoader)
        return;
    if (!m_pLoader->isRunning()) {
        m_pLoader.reset();
        return;
    }
    // A loader that still runs discards its file and ends on its own; the pool deletes it then, or hands it
    // to the next control that shows the same file.
    m_pLoader->requestStop();
    // The id must be read before the call below: arguments are evaluated in no fixed order, and
    // m_pLoader may already be empty when the second one is.
    const int id = m_pLoader->getFileId();
    zrcommon::ThreadPool* pool = m_pParent != nullptr ? m_pParent->getThreadPool() : nullptr;
    std::unique_ptr<zrcommon::ZRThread> refused = pool != nullptr ? pool->add(std::move(m_pLoader), id)
                                                                  : std::move(m_pLoader);
    // Whatever the pool did not keep, or the loader itself when there is no pool, is destroyed
    // here.
    refused.reset();
}

void FileFieldCtrl::storeValue(bool noCheck)
{
    dataengine::Data* data = m_pParent != nullptr ? m_pParent->getData() : nullptr;
    if (m_bDesignMode || !m_pFile || data == nullptr)
        return;
    // Lives to the end of the function, so it spans storing the file, reading it back and setting
    // the value.
    const AutosavePause pause(*data);
    try {
        // With noCheck set nothing is stored, and the field keeps the id it had.
        if (!noCheck && m_pFile->needsUpdate() && m_pFile->getData() != nullptr) {
            const int id = data->storeFile(*m_pFile);
            // Reads the record back into the same object, so that it matches what was stored. The
            // field takes the new id last; if the reading throws, it keeps the old one.
            data->getFile(id, m_pFile.get());
            m_Field.setValue(zrplatform::formatString(L"%d", id), noCheck);
        }
    } catch (const dataengine::ValidationException&) {
    }
}

void FileFieldCtrl::loadValue()
{
    // The file itself comes from createWindows, setFile or the loader, so just the caption and the
    // positions are refreshed here.
    layoutWindows();
}

QWidget* FileFieldCtrl::getFocusWindow()
{
    return nullptr;
}

void FileFieldCtrl::draw(QPainter&, const int&) {}

RECT FileFieldCtrl::getRect() const
{
    return zrplatform::unionRect(m_IconRect, m_CaptionRect);
}

int FileFieldCtrl::hitTest(int x, int y) const
{
    // In preview the icon and the caption can be grabbed, but not the gap between them or the
    // space beside the narrower one. The base answers for design mode.
    if (!m_bDesignMode && (contains(m_IconRect, x, y) || contains(m_CaptionRect, x, y)))
        return DRAG_MOVE;
    return FieldCtrl::hitTest(x, y);
}

bool FileFieldCtrl::intersects(const RECT& obstacle, const RECT& candidate) const
{
    RECT icon{};
    RECT caption{};
    // Just the top-left corner of the candidate counts; the parts are laid out from there as
    // layoutWindows would do it. An obstacle that fits beside the icon therefore does not block
    // the move.
    computeRects(candidate.left, candidate.top, icon, caption, m_Field.name());
    return meets(obstacle, icon) || meets(obstacle, caption);
}

std::vector<RECT> FileFieldCtrl::getOccupiedRects() const
{
    // Two rectangles rather than their union, so other controls may use the space beside the
    // narrower part.
    return {m_IconRect, m_CaptionRect};
}

void FileFieldCtrl::appendContextMenu(QMenu& menu)
{
    if (m_bDesignMode)
        return;
    // While the content is still on its way there is nothing complete to save, so both commands
    // are greyed out.
    const bool enabled = !isLoading();
    QAction* remove = menu.addAction(QStringLiteral("Delete file(s)"));
    remove->setData(ID_DELETE_FILES);
    remove->setEnabled(enabled);
    QAction* save = menu.addAction(QStringLiteral("Save file(s)"));
    save->setData(ID_SAVE_FILES);
    save->setEnabled(enabled);
}

void FileFieldCtrl::onContextMenuCommand(int command)
{
    if (m_pParent == nullptr)
        return;
    // Posted rather than sent, so the form window acts once this handler has returned, and may
    // then destroy the control.
    if (command == ID_DELETE_FILES)
        zrplatform::postMessage(m_pParent->handle(), zrplatform::WM_APP_DELETE_FILES, 0, 0);
    else if (command == ID_SAVE_FILES)
        zrplatform::postMessage(m_pParent->handle(), zrplatform::WM_APP_SAVE_FILES, 0, 0);
}

void FileFieldCtrl::setFile(const dataengine::File2& file)
{
    // m_pFile may be null here, so a new object is made before the assignment. The field's value
    // does not change until storeValue has stored the file.
    m_pFile = std::make_unique<dataengine::File2>(0);
    *m_pFile = file;
    layoutWindows();
}

bool FileFieldCtrl::isLoading() const
{
    return m_pLoader && m_pLoader->isLoading();
}

void FileFieldCtrl::startLoading()
{
    const int id = fileId();
    // A loader that still runs is left to finish, so repeated calls start no second one.
    if (m_bDesignMode || m_bRecordError || id == 0 || (m_pLoader && m_pLoader->isRunning()))
        return;
    const zrplatform::HWND target = m_pIcon != nullptr ? m_pIcon->handle() : nullptr;
    zrcommon::ThreadPool* pool = m_pParent->getThreadPool();
    std::unique_ptr<zrcommon::ZRThread> parked =
        pool != nullptr ? pool->take(L"FileLoaderThread", id) : std::unique_ptr<zrcommon::ZRThread>();
    if (auto* loader = dynamic_cast<FileLoaderThread*>(parked.get())) {
        // Ownership passes from the base pointer to m_pLoader; without the release both would
        // delete the loader. A thread of another type stays with parked and is destroyed with it.
        parked.release();
        m_pLoader.reset(loader);
        const FileLoaderThread::TakeOverEnum taken = m_pLoader->takeOver(target);
        // For TAKEOVER_REPLACE control falls through to startNewLoader, which puts a new loader in
        // place of this one.
        if (taken != FileLoaderThread::TAKEOVER_REPLACE) {
            // The loading icon is set before the message goes out, because sendMessage returns
            // after the handler has run and the icon would overwrite what that handler shows.
            if (m_pIcon != nullptr)
                m_pIcon->showIcon(DDFile::ICON_LOADING);
            if (taken == FileLoaderThread::TAKEOVER_DELIVER && target != nullptr)
                zrplatform::sendMessage(target, zrplatform::WM_APP_FILE_LOADED, 0, 0);
            return;
        }
    }
    startNewLoader(id);
}

void FileFieldCtrl::startNewLoader(int id)
{
    const zrplatform::HWND target = m_pIcon != nullptr ? m_pIcon->handle() : nullptr;
    m_pLoader = std::make_unique<FileLoaderThread>(m_pParent->getData(), target, id);
    // Set before the thread starts, so a loader that finishes quickly does not have its result
    // covered by the loading icon.
    if (m_pIcon != nullptr)
        m_pIcon->showIcon(DDFile::ICON_LOADING);
    if (m_pLoader->startLoading())
        return;
    // Without the reset a loader that never started would stay behind. m_bRecordError is not set,
    // so a later startLoading tries again.
    m_pLoader.reset();
    if (m_pIcon != nullptr)
        m_pIcon->showIcon(DDFile::ICON_RECORD_ERROR);
}

bool FileFieldCtrl::takeLoadedFile()
{
    // The result is moved out of the loader; when there is none, the current file stays as it is.
    std::unique_ptr<dataengine::File2> loaded = m_pLoader ? m_pLoader->takeResult() : nullptr;
    if (!loaded)
        return false;
    m_pFile = std::move(loaded);
    return true;
}

std::wstring FileFieldCtrl::saveToTempFolder()
{
    // No private folder: nothing is written, least of all to a shared place.
    const std::wstring folder = zrcommon::ZRAppUtils::getTempDirectory();
    // Each control keeps at most one remembered copy, so the previous one is removed first. An
    // error is ignored, as the file may already be gone or still be open elsewhere.
    if (!m_sLastCopy.empty()) {
        std::error_code ignored;
        std::filesystem::remove(zrplatform::toFilePath(m_sLastCopy), ignored);
        m_sLastCopy.clear();
    }
    std::wstring path;
    // saveToFolder returns 0 on success and gives the path it wrote; that path is remembered for
    // removal at the next call.
    if (!m_pFile || folder.empty() || m_pFile->saveToFolder(folder, m_Field.name(), path) != 0)
        return std::wstring();
    m_sLastCopy = path;
    return path;
}

} // namespace dataview
