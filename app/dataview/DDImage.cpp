/*
 * Shows the field control's picture and turns menu choices, drops and drags into calls on that
 * control. A new picture comes in through upload or a loader message, and showOwnerPicture then
 * decodes it into m_Shown, which paintEvent draws. While the owner is loading, painting and a
 * single-shot timer drive each other to run the animation. The owner may detach at any time, so
 * the methods test m_pOwner before they use it, again after a dialog or menu has run.
 */
#include "dataview/DDImage.h"

#include "common/UTF8Conversion.h"
#include "common/ZRFileUtils.h"
#include "common/ZRTempFiles.h"
#include "dataengine/Image.h"
#include "dataengine/ProductNames.h"
#include "dataview/ImageFieldCtrl.h"
#include "platform/Format.h"
#include "platform/WindowMessages.h"
#include "zrgui/ZRMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <list>

#include <unistd.h>

namespace dataview {

DDImage::DDImage(ImageFieldCtrl* owner, QWidget* parent) : QWidget(parent), m_pOwner(owner)
{
    // Held in an optional so that detach can end the registration while the widget lives on.
    m_Registration.emplace(*this);
    m_FrameTimer.setSingleShot(true);
    connect(&m_FrameTimer, &QTimer::timeout, this, &DDImage::nextFrame);
    m_DropTarget.create(this);
    m_DropSource.create(this);
}

zrplatform::HWND DDImage::handle() const
{
    return m_Registration ? m_Registration->handle() : nullptr;
}

void DDImage::detach()
{
    m_pOwner = nullptr;
    m_Registration.reset();
    // A later paint does not start the timer again, since the loading branch needs an owner.
    m_FrameTimer.stop();
    m_DropTarget.destroy();
}

QRect DDImage::pictureRect() const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    // The same metric sets the line width in paintEvent, so the picture starts just where the
    // frame ends.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return rect().adjusted(frame, frame, -frame, -frame);
}

bool DDImage::showOwnerPicture()
{
    const dataengine::Image* picture = m_pOwner != nullptr ? m_pOwner->getPicture() : nullptr;
    if (picture == nullptr)
        return false;
    if (picture->getSize() <= 0)
        return true;
    // The old picture is dropped before decoding, so a failed decode does not leave it on show.
    m_Shown.destroy();
    if (!m_Shown.decode(picture->getData(), std::size_t(picture->getSize()), picture->getCxImageType()))
        return false;
    update();
    return true;
}

bool DDImage::upload(const std::wstring& path)
{
    if (m_pOwner == nullptr)
        return false;
    // A file counts as uploaded only when the owner took it and it also decoded; the second step
    // is skipped if the first fails.
    if (m_pOwner->replacePicture(path) && showOwnerPicture())
        return true;
    // The message box runs an event loop in which this widget may be deleted or detached. The
    // pointer must be tested first, as m_pOwner is itself a member of the widget.
    const QPointer<DDImage> self(this);
    const std::wstring text =
        zrplatform::formatString(L"Uploading '%s' failed. Make sure this is a valid image file.", path.c_str());
    zrgui::showMessageBox(this, QMessageBox::Critical, QString::fromStdWString(dataengine::getProductName()),
                          QString::fromStdWString(text));
    if (self.isNull() || m_pOwner == nullptr)
        return false;
    m_pOwner->restorePreviousPicture();
    showOwnerPicture();
    update();
    return false;
}

void DDImage::deleteShownPicture()
{
    if (!m_Shown.isValid() || m_pOwner == nullptr)
        return;
    m_Shown.destroy();
    m_pOwner->deletePicture();
    update();
}

zrplatform::LRESULT DDImage::handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM)
{
    if (message != zrplatform::WM_APP_PICTURE_LOADED || m_pOwner == nullptr)
        return 0;
    // The loaded picture has to be with the owner before showOwnerPicture asks for it.
    m_pOwner->takeLoadedPicture();
    showOwnerPicture();
    // The loading frames end here, whether the picture decoded or not.
    update();
    return 1;
}

Qt::DropAction DDImage::canAcceptData(const QMimeData* data)
{
    // Only the presence of URLs is checked during the drag; whether the file is a picture shows in
    // upload.
    return data != nullptr && data->hasUrls() ? Qt::CopyAction : Qt::IgnoreAction;
}

bool DDImage::onDrop(const QMimeData* data, const QPoint&)
{
    std::list<std::wstring> files;
    if (data == nullptr || !data->hasUrls() || !zrgui::ZRDropTarget::hdropToFileList(data, files) || files.empty())
        return false;
    // Of several dropped files only the first is uploaded.
    return upload(files.front());
}

void DDImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QRect inside = pictureRect();
    // Loading comes before the picture, so an earlier one still in m_Shown is not drawn meanwhile.
    if (m_pOwner != nullptr && m_pOwner->isLoading())
        paintLoadingFrame(painter, inside);
    else if (m_Shown.isValid())
        m_Shown.drawStretched(painter, inside);
    else
        painter.fillRect(inside, Qt::white);
}

void DDImage::paintLoadingFrame(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, Qt::white);
    const zrplatform::DecodedImage& frame = m_Frames.frame(m_nFrame);
    // The frame is centred at its own size: in a box 100 wide a frame of 32 starts 50 - 16 = 34
    // from the left.
    if (frame.isValid())
        frame.drawStretched(painter, QRect(rect.left() + rect.width() / 2 - frame.width() / 2,
                                           rect.top() + rect.height() / 2 - frame.height() / 2, frame.width(),
                                           frame.height()));
    // Not restarted by every paint: the frames keep their pace however often the box is drawn.
    if (!m_FrameTimer.isActive())
        m_FrameTimer.start(FRAME_INTERVAL_MS);
}

void DDImage::nextFrame()
{
    // The repaint asked for here starts the timer for the following frame. Once loading is over,
    // paintEvent no longer takes that branch and the animation ends by itself.
    m_nFrame = (m_nFrame + 1) % zrplatform::LoadingFrames::count;
    update();
}

void DDImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_DragStart = event->position().toPoint();
        event->accept();
        return;
    }
    if (event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    showContextMenu(event->globalPosition().toPoint());
}

void DDImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that ends without a drag must not leave a start point for later moves.
    if (event->button() == Qt::LeftButton)
        m_DragStart.reset();
    QWidget::mouseReleaseEvent(event);
}

void DDImage::mouseMoveEvent(QMouseEvent* event)
{
    // A drag starts only once the mouse has really moved: a click writes no copy.
    if (!m_DragStart || (event->buttons() & Qt::LeftButton) == 0 ||
        (event->position().toPoint() - *m_DragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so one press starts at most one drag.
    m_DragStart.reset();
    dragPictureOut();
}

void DDImage::dragPictureOut()
{
    if (m_pOwner == nullptr)
        return;
    // A copy whose name is still held is offered again instead of writing a second one. An empty
    // name from the owner means there is nothing to drag.
    if (m_sDragFile.empty()) {
        m_sDragFile = m_pOwner->saveToTempFolder();
        if (m_sDragFile.empty())
            return;
        // Whatever the drag's end, the copy goes at exit at the latest.
        zrcommon::ZRTempFiles::getInstance().add(m_sDragFile);
    }
    m_DropSource.startDragging({m_sDragFile});
}

void DDImage::onAfterDragAndDrop()
{
    if (m_sDragFile.empty() || !zrcommon::ZRFileUtils::fileExists(m_sDragFile))
        return;
    ::unlink(zrcommon::toUTF8(m_sDragFile).c_str());
    m_sDragFile.clear();
}

void DDImage::showContextMenu(const QPoint& globalPoint)
{
    if (m_pOwner == nullptr)
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Upload picture"))->setData(int(ID_UPLOAD_PICTURE));
    QAction* remove = menu.addAction(QStringLiteral("Delete picture"));
    remove->setData(int(ID_DELETE_PICTURE));
    remove->setEnabled(m_pOwner->hasPicture());
    // The menu's loop may take the box or its owner away. The box is tested here, the owner again
    // in upload and deleteShownPicture.
    const QPointer<DDImage> self(this);
    const QAction* chosen = menu.exec(globalPoint);
    if (self.isNull() || chosen == nullptr)
        return;
    if (chosen->data().toInt() == ID_UPLOAD_PICTURE)
        chooseFileToUpload();
    else if (chosen->data().toInt() == ID_DELETE_PICTURE)
        deleteShownPicture();
}

void DDImage::chooseFileToUpload()
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setNameFilters({QStringLiteral("JPEG (*.jpg)"), QStringLiteral("BMP (*.bmp)"), QStringLiteral("PNG (*.png)"),
                           QStringLiteral("GIF (*.gif)"), QStringLiteral("All files (*)")});
    const QPointer<DDImage> self(this);
    // Cancelling the dialog leaves the picture as it is.
    if (dialog.exec() != QDialog::Accepted || self.isNull() || dialog.selectedFiles().isEmpty())
        return;
    upload(dialog.selectedFiles().constFirst().toStdWString());
}

} // namespace dataview
