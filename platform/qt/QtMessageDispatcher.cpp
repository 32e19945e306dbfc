#include "platform/qt/QtMessageDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <stdexcept>

namespace zrplatform {

namespace {
const QEvent::Type kRunQueuedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}

QtMessageDispatcher::QtMessageDispatcher() : m_pEventDispatcher(QAbstractEventDispatcher::instance())
{
    if (!m_pEventDispatcher)
        throw std::logic_error("a Qt message dispatcher needs a thread with a Qt event loop");
}

QtMessageDispatcher::~QtMessageDispatcher()
{
    close();
}

void QtMessageDispatcher::handleMessages(std::chrono::milliseconds slice)
{
    QTimer sliceEnd;
    sliceEnd.setSingleShot(true);
    sliceEnd.start(slice);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool QtMessageDispatcher::event(QEvent* event)
{
    if (event->type() != kRunQueuedEvent)
        return QObject::event(event);
    runQueued(false);
    return true;
}

void QtMessageDispatcher::onQueued()
{
    // One event per task: whichever event comes first runs what is queued, the rest find less to do.
    QCoreApplication::postEvent(this, new QEvent(kRunQueuedEvent));
}

void QtMessageDispatcher::onWake()
{
    m_pEventDispatcher->wakeUp();
}

} // namespace zrplatform
