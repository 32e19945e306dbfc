#pragma once
// The message dispatcher of a thread that runs Qt's event loop (the user-interface thread): queued
// messages are handled by that loop, among the thread's other events.
#include <QSocketNotifier>
#include <atomic>

#include "platform/MessageDispatcher.h"

namespace zrplatform {

class QtMessageDispatcher : public MessageDispatcher {
public:
    // Constructed on a thread that has a Qt event loop (after the application object, on the main thread).
    QtMessageDispatcher();
    ~QtMessageDispatcher() override;

    // Runs one pass of the Qt event loop; it waits up to `slice` when nothing is pending.
    void handleMessages(std::chrono::milliseconds slice) override;

protected:
    void onQueued() override;
    void onWake() override;

private:
    void signal();

    // Other threads reach the loop only through this counter, never through Qt objects of this thread.
    int m_nWakeCounter;
    // Set while the counter holds a wake that the loop has not taken: a task queued then needs no write of its
    // own, since the loop runs every task queued before it takes the wake.
    std::atomic<bool> m_bWakePending{false};
    QSocketNotifier m_WakeNotifier;
};

} // namespace zrplatform
