#pragma once
// Files dropped on a widget as a file manager drops them: the drag enters, then the drop. False when the
// widget refused the drag.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

namespace fwktest {

inline bool dropFiles(QWidget& target, const std::vector<std::wstring>& paths, const QPoint& point)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::wstring& path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdWString(path)));
    mime.setUrls(urls);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return true;
}

} // namespace fwktest
