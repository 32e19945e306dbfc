/*
 * Answers a window's drag and drop events in its place, through an event filter. Drag steps and
 * the drop itself go through acceptedAction(), which turns away the program's own drags before it
 * asks the listener. create() ties the filter to the listener's window and destroy() unties it;
 * m_pWindow becomes null by itself if the window is deleted first.
 */
#include "zrgui/ZRDropTarget.h"

#include "zrgui/ZRDropSource.h"
#include "zrgui/ZRDropTargetListener.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace zrgui {

bool ZRDropTarget::create(ZRDropTargetListener* listener)
{
    if (!listener || !listener->getTargetWindow())
        return false;
    // Lets go of an earlier window, so that the filter never sits on two. A refused listener has
    // returned above and leaves the earlier registration as it was.
    destroy();
    m_pListener = listener;
    m_pWindow = listener->getTargetWindow();
    m_pWindow->setAcceptDrops(true);
    m_pWindow->installEventFilter(this);
    return true;
}

void ZRDropTarget::destroy()
{
    if (m_pWindow) {
        m_pWindow->removeEventFilter(this);
        m_pWindow->setAcceptDrops(false);
    }
    m_pWindow = nullptr;
    m_pListener = nullptr;
}

Qt::DropAction ZRDropTarget::acceptedAction(const QMimeData* data) const
{
    if (!data || !m_pListener || data->hasFormat(ZRDropSource::getCustomClipboardFormat()))
        return Qt::IgnoreAction;
    return m_pListener->canAcceptData(data);
}

bool ZRDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pWindow)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const Qt::DropAction action = acceptedAction(drag->mimeData());
        // The source must offer the action too: a listener that answers copy to a move-only drag
        // gets a refusal.
        if (action != Qt::IgnoreAction && (drag->possibleActions() & action)) {
            drag->setDropAction(action);
            drag->accept();
        } else {
            drag->ignore();
        }
        // True stops the event here, so the window's own handlers cannot change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (acceptedAction(drop->mimeData()) != Qt::IgnoreAction
            && m_pListener->onDrop(drop->mimeData(), drop->position().toPoint()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool ZRDropTarget::hdropToFileList(const QMimeData* data, std::list<std::wstring>& files)
{
    files.clear();
    if (!data || !data->hasUrls())
        return false;
    // Addresses that are not local are skipped, so a list of web links alone yields true with no
    // files.
    for (const QUrl& url : data->urls()) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (!path.isEmpty())
            files.push_back(path.toStdWString());
    }
    return true;
}

} // namespace zrgui
