#pragma once
// Offscreen, a drag that a press and a move start ends at once without reaching any window. What the window
// system sends the window under the pointer while the data is carried there and let go (enter, move, drop)
// is sent here, with the data of the last drag the source started.
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QWidget>

namespace fwktest {

// The source's last drag; null when none was started (since the last event loop run).
inline QDrag* lastDrag(QObject& source)
{
    const QList<QDrag*> drags = source.findChildren<QDrag*>();
    return drags.isEmpty() ? nullptr : drags.back();
}

// The action the target accepted for the drop at the point (in the target's coordinates); IgnoreAction when
// it refused the data on entering, while it moved or at the drop, or when no drag was started.
inline Qt::DropAction carryLastDrag(QObject& source, QWidget& target, const QPoint& point)
{
    QDrag* drag = lastDrag(source);
    if (drag == nullptr)
        return Qt::IgnoreAction;
    const QMimeData* data = drag->mimeData();
    const Qt::DropActions actions = drag->supportedActions();
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(QPointF(point), actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace fwktest
