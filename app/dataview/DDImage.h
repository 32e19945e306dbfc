#pragma once
// The picture box of a picture field: the picture stretched to the box inside a line-edit frame, white when
// there is none, and four frames in turn while the picture loads. Its menu uploads and deletes the
// picture; a picture file dropped on it is uploaded, and the picture is dragged out of it as a file.
#include "platform/MessageHandler.h"
#include "platform/WindowRegistration.h"
#include "platform/qt/DecodedImage.h"
#include "platform/qt/LoadingFrames.h"
#include "zrgui/ZRDropSource.h"
#include "zrgui/ZRDropSourceListener.h"
#include "zrgui/ZRDropTarget.h"
#include "zrgui/ZRDropTargetListener.h"

#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>

namespace dataview {

class ImageFieldCtrl;

class DDImage : public QWidget,
                public zrplatform::MessageHandler,
                public zrgui::ZRDropTargetListener,
                public zrgui::ZRDropSourceListener {
    Q_OBJECT
public:
    enum CommandEnum { ID_UPLOAD_PICTURE = 1000, ID_DELETE_PICTURE = 1001 };
    // The loading frames follow each other this often.
    static constexpr int FRAME_INTERVAL_MS = 70;

    // The parent is the form window's client area.
    DDImage(ImageFieldCtrl* owner, QWidget* parent);

    // Null once the box has been detached.
    zrplatform::HWND handle() const;
    // The field control goes before the box: from now on the box reaches it no more and messages to the
    // box are dropped.
    void detach();

    // Shows the owner's picture; false when it has none or it does not decode (the box is then white).
    bool showOwnerPicture();
    // Uploads the picture file; on failure the user is told and the box shows what it showed before.
    bool upload(const std::wstring& path);
    void deleteShownPicture();
    // Where the picture goes: the box inside its frame.
    QRect pictureRect() const;

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

    Qt::DropAction canAcceptData(const QMimeData* data) override;
    QWidget* getTargetWindow() override { return this; }
    bool onDrop(const QMimeData* data, const QPoint& point) override;
    QWidget* getSourceWindow() override { return this; }
    // The copy written for the drag goes once it has ended.
    void onAfterDragAndDrop() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showContextMenu(const QPoint& globalPoint);
    void chooseFileToUpload();
    void nextFrame();
    void paintLoadingFrame(QPainter& painter, const QRect& rect);
    void dragPictureOut();

    ImageFieldCtrl* m_pOwner;
    zrplatform::DecodedImage m_Shown;
    zrplatform::LoadingFrames m_Frames;
    int m_nFrame = 0;
    QTimer m_FrameTimer;
    zrgui::ZRDropTarget m_DropTarget;
    zrgui::ZRDropSource m_DropSource;
    // Where the left button went down, while a drag may start from there.
    std::optional<QPoint> m_DragStart;
    // The copy offered by the drag that runs; empty when none.
    std::wstring m_sDragFile;
    std::optional<zrplatform::WindowRegistration> m_Registration;
};

} // namespace dataview
