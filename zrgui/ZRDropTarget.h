#pragma once
// Registers a window as a drop target: its listener says what it accepts and takes the drop. Drags that
// carry the program's private format (files dragged out of the program) are always refused.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <list>
#include <string>

class QMimeData;

namespace zrgui {

class ZRDropTargetListener;

class ZRDropTarget : public QObject {
    Q_OBJECT
public:
    // False for a null listener or one without a target window; otherwise the window takes drops.
    bool create(ZRDropTargetListener* listener);
    void destroy();

    // The local files of the data's file list, in order; false (and an empty list) when it has none.
    static bool hdropToFileList(const QMimeData* data, std::list<std::wstring>& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::DropAction acceptedAction(const QMimeData* data) const;

    ZRDropTargetListener* m_pListener = nullptr;
    QPointer<QWidget> m_pWindow;
};

} // namespace zrgui
