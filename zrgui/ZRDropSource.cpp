/*
 * Packs files into MIME data and runs a drag from the listener's window. create() has to succeed
 * first, as startDragging() does nothing without a listener. The call blocks until the drag ends,
 * and the listener is told only if the source window still exists.
 */
#include "zrgui/ZRDropSource.h"

#include "zrgui/ZRDropSourceListener.h"

#include <QDrag>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace zrgui {

bool ZRDropSource::create(ZRDropSourceListener* listener)
{
    if (!listener || !listener->getSourceWindow())
        return false;
    m_pListener = listener;
    return true;
}

QString ZRDropSource::getCustomClipboardFormat()
{
    return QStringLiteral("VarnelCustomFormat");
}

QMimeData* ZRDropSource::createDataSource(const std::list<std::wstring>& files)
{
    QList<QUrl> urls;
    for (const std::wstring& file : files)
        urls.append(QUrl::fromLocalFile(QString::fromStdWString(file)));
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(getCustomClipboardFormat(), QByteArray(1, '\0'));
    return data;
}

void ZRDropSource::startDragging(const std::list<std::wstring>& files)
{
    if (files.empty() || !m_pListener)
        return;

    // The drag's own loop dispatches posted messages: the source window may be gone when it returns.
    QPointer<QWidget> source = m_pListener->getSourceWindow();
    QPointer<QDrag> drag = new QDrag(source.data());
    // From here on the drag owns the MIME data.
    drag->setMimeData(createDataSource(files));
    drag->exec(Qt::CopyAction);
    // The drag is a child of the source window and is deleted with it, so it may already be gone.
    if (drag)
        drag->deleteLater();
    if (source)
        m_pListener->onAfterDragAndDrop();
}

} // namespace zrgui
