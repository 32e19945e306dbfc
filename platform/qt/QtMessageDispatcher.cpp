#include "platform/qt/QtMessageDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zrplatform {

namespace {
int openWakeCounter()
{
    if (!QAbstractEventDispatcher::instance())
        throw std::logic_error("a Qt message dispatcher needs a thread with a Qt event loop");
    const int counter = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (counter < 0)
        throw std::runtime_error("cannot create the message dispatcher's wake counter");
    return counter;
}
} // namespace

QtMessageDispatcher::QtMessageDispatcher()
    : m_nWakeCounter(openWakeCounter()), m_WakeNotifier(m_nWakeCounter, QSocketNotifier::Read)
{
    QObject::connect(&m_WakeNotifier, &QSocketNotifier::activated, &m_WakeNotifier, [this] {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(m_nWakeCounter, &count, sizeof count);
        // Taken after the counter is read: whatever is queued from here on writes a wake of its own.
        m_bWakePending = false;
        runQueued(false);
    });
}

QtMessageDispatcher::~QtMessageDispatcher()
{
    close();
    m_WakeNotifier.setEnabled(false);
    ::close(m_nWakeCounter);
}

void QtMessageDispatcher::handleMessages(std::chrono::milliseconds slice)
{
    QTimer sliceEnd;
    sliceEnd.setSingleShot(true);
    sliceEnd.start(slice);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtMessageDispatcher::onQueued()
{
    // One write per wake, not per task: a run of stores posts a message each, and every write is a system call.
    if (!m_bWakePending.exchange(true))
        signal();
}

void QtMessageDispatcher::onWake()
{
    signal();
}

void QtMessageDispatcher::signal()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_nWakeCounter, &one, sizeof one);
}

} // namespace zrplatform
