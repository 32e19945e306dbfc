/*
 * Checks that messages from worker threads reach their windows on the thread that runs Qt's event
 * loop. Posted messages must all arrive, in order for each sender, and a sent message must hold
 * its sender until the handler's answer is back. The later tests wait for a worker or run a nested
 * loop while messages are still coming in, which would hang if the waiting thread stopped serving
 * them. Handlers end the loop themselves by quitting the application, and a time limit turns a
 * hang into a failure.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <numeric>
#include <semaphore>
#include <thread>
#include <vector>

#include "common/ZRThread.h"
#include "platform/MessageHandler.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/WindowRegistration.h"
#include "platform/qt/QtMessageDispatcher.h"
#include "tests/support/Polling.h"

using namespace zrplatform;
using namespace std::chrono_literals;

namespace {

class RecordingWindow : public MessageHandler {
public:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_APP_PREVIEW_CLOSED)
            QCoreApplication::quit();
        else if (message == WM_APP_JOB_PROGRESS)
            sent.push_back(wParam);
        else
            received.push_back(wParam);
        // The doubled value lets a sender check that it received this handler's answer to this
        // very message.
        return static_cast<LRESULT>(wParam) * 2;
    }
    HWND handle() const { return m_Window.handle(); }

    std::vector<WPARAM> received;
    std::vector<WPARAM> sent;

private:
    // Declared last, so the vectors exist before the window is registered and are still there when
    // the registration is destroyed.
    WindowRegistration m_Window{*this};
};

// Sends progress to a window until asked to stop, then takes its last step and ends as stopped.
class ProgressThread : public zrcommon::ZRThread {
public:
    ProgressThread(HWND window, UINT message, std::function<void()> lastStep)
        : m_Window(window), m_Message(message), m_LastStep(std::move(lastStep))
    {
    }
    // Must be done here and not left to the base class, whose destructor runs only after
    // m_LastStep is gone. A test that returns early at a failed assertion passes through here too.
    ~ProgressThread() override { terminate(true, false); }

    bool start()
    {
        return ZRThread::start(
            [](void* parameter) -> unsigned {
                auto* self = static_cast<ProgressThread*>(parameter);
                // The stop request is looked at only between two sends, and each send waits for
                // its answer. The worker can therefore end only if the window's thread keeps
                // answering. Progress starts at 1, which leaves 0 free as a mark for a last step.
                for (WPARAM percent = 1; !self->isTerminating(); ++percent)
                    sendMessage(self->m_Window, self->m_Message, percent, 0);
                // Runs after the stop request, while the owner may already be waiting for this
                // thread.
                self->m_LastStep();
                self->threadKilled();
                self->unlock();
                return 0;
            },
            this);
    }

private:
    HWND m_Window;
    UINT m_Message;
    std::function<void()> m_LastStep;
};

class QtMessageDispatcherTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps references to argc and argv for its whole life, so they are
        // static like the application itself. There may be only one application in the process,
        // and the tests of the suite share it.
        static int argc = 1;
        static char name[] = "test_platform_qt";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }

    // Runs Qt's event loop until a handler quits it; the limit only keeps a fault from hanging the run.
    static bool runEventLoop()
    {
        // Needed because exec() returns 0 for a handler's quit and for the limit's alike.
        bool timedOut = false;
        QTimer::singleShot(20s, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        return !timedOut;
    }

    // Declared before the window, so that the dispatcher is there when the window registers and
    // outlives it.
    QtMessageDispatcher dispatcher;
    RecordingWindow window;
};

TEST_F(QtMessageDispatcherTest, MessagesFromAWorkerArriveInOrderOnTheEventLoopAndSendsAreAnswered)
{
    std::vector<LRESULT> sendResults;
    // The handle is read on the test's own thread and copied into the worker.
    std::thread worker([&, handle = window.handle()] {
        for (WPARAM i = 0; i < 50; ++i) {
            postMessage(handle, WM_APP_FILTER_PROGRESS, i, 0);
            // Sends happen at 0, 10, 20, 30 and 40, mixed in with the posts.
            if (i % 10 == 0)
                sendResults.push_back(sendMessage(handle, WM_APP_JOB_PROGRESS, i, 0));
        }
        // Posted last, so in an ordered queue the loop ends only after the 50 posts have been
        // handled.
        postMessage(handle, WM_APP_PREVIEW_CLOSED, 0, 0);
    });
    ASSERT_TRUE(runEventLoop());
    // The worker fills sendResults, so it may be read only after the join.
    worker.join();

    std::vector<WPARAM> expected;
    for (WPARAM i = 0; i < 50; ++i)
        expected.push_back(i);
    EXPECT_EQ(window.received, expected);
    EXPECT_EQ(window.sent, (std::vector<WPARAM>{0, 10, 20, 30, 40}));
    EXPECT_EQ(sendResults, (std::vector<LRESULT>{0, 20, 40, 60, 80}));
}

TEST_F(QtMessageDispatcherTest, EveryMessagePostedWhileTheLoopIsBusyArrives)
{
    // Two workers post while the loop handles what came before and posts to itself from the handler: no message
    // may wait for a wake that another message's wake already took.
    constexpr WPARAM PER_WORKER = 5000;
    // Takes the place of the fixture's window in this test. The message tells which worker a value
    // came from.
    struct CountingWindow : MessageHandler {
        std::vector<WPARAM> fromWorker[2];
        size_t ownPosts = 0;
        LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM) override
        {
            if (message == WM_APP_RELAYOUT) {
                ++ownPosts;
            } else {
                fromWorker[message == WM_APP_JOB_PROGRESS ? 0 : 1].push_back(wParam);
                // Each worker's values contain 50 multiples of 100 (0, 100, up to 4900), so the
                // handler posts 100 messages to itself, which is 2 * 5000 / 100.
                if (wParam % 100 == 0)
                    postMessage(registration.handle(), WM_APP_RELAYOUT, 0, 0);
            }
            // Checked after every message, because the last one to arrive can come from either
            // worker or from the handler itself.
            if (fromWorker[0].size() == PER_WORKER && fromWorker[1].size() == PER_WORKER &&
                ownPosts == 2 * PER_WORKER / 100)
                QCoreApplication::quit();
            return 0;
        }
        WindowRegistration registration{*this};
    } window;
    const auto postAll = [handle = window.registration.handle()](UINT message) {
        for (WPARAM i = 0; i < PER_WORKER; ++i)
            postMessage(handle, message, i, 0);
    };
    std::thread first(postAll, WM_APP_JOB_PROGRESS);
    std::thread second(postAll, WM_APP_FILTER_PROGRESS);
    const bool ended = runEventLoop();
    first.join();
    second.join();

    ASSERT_TRUE(ended) << window.fromWorker[0].size() << " and " << window.fromWorker[1].size() << " arrived";
    std::vector<WPARAM> expected(PER_WORKER);
    std::iota(expected.begin(), expected.end(), WPARAM{0});
    // Order is promised only within one sender; how the two workers' messages interleave is left
    // open.
    EXPECT_EQ(window.fromWorker[0], expected);
    EXPECT_EQ(window.fromWorker[1], expected);
}

TEST_F(QtMessageDispatcherTest, AWaitForAWorkerKeepsTheEventLoopGoingWhileTheWorkerSends)
{
    // After its stop request the worker needs one last thing from the event loop: a timer's tick.
    std::binary_semaphore tick{0};
    // The semaphore is declared before the thread, so it is still there when the thread's
    // destructor runs. This message is neither progress nor a quit for RecordingWindow, so its
    // values land in received.
    ProgressThread thread(window.handle(), WM_APP_LOAD_SAVE_PROGRESS, [&] { tick.acquire(); });
    ASSERT_TRUE(thread.start());
    // Three arrivals prove that the worker is in its sending loop before it is asked to stop.
    ASSERT_TRUE(fwktest::pumpUntil(dispatcher, [&] { return window.received.size() >= 3; }));

    // Must be set before terminate(), which returns only when the worker has ended. The timer
    // fires only if that wait processes events; otherwise the worker would wait for the tick and
    // the owner for the worker.
    QTimer::singleShot(1ms, [&] { tick.release(); });
    thread.terminate(true, true);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.wasKilled());
}

TEST_F(QtMessageDispatcherTest, AWaitInsideAMessageHandlerStillHandlesTheWorkersSends)
{
    // The stop comes from a posted message's handler, so the wait runs inside the dispatcher's own event.
    // One more send after the stop request: only the waiting owner can answer it.
    const HWND handle = window.handle();
    ProgressThread thread(handle, WM_APP_JOB_PROGRESS, [handle] { sendMessage(handle, WM_APP_JOB_PROGRESS, 0, 0); });
    ASSERT_TRUE(thread.start());

    struct StoppingWindow : MessageHandler {
        ProgressThread* thread = nullptr;
        bool stopped = false;
        LRESULT handleMessage(UINT, WPARAM, LPARAM) override
        {
            // Blocks inside the handler until the worker has ended, which needs the worker's
            // pending send and its last one to be answered meanwhile.
            thread->terminate(true, true);
            stopped = !thread->isRunning();
            QCoreApplication::quit();
            return 0;
        }
        WindowRegistration registration{*this};
    } stopper;
    stopper.thread = &thread;
    // The timer posts from within the running loop, so the stop starts only once the loop is
    // turning.
    QTimer::singleShot(0, [&] { postMessage(stopper.registration.handle(), WM_APP_RELAYOUT, 0, 0); });

    ASSERT_TRUE(runEventLoop());
    EXPECT_TRUE(stopper.stopped);
    // Ordinary progress starts at 1, so a 0 at the end can only be the send made after the stop
    // request.
    EXPECT_EQ(window.sent.back(), 0u);
}

TEST_F(QtMessageDispatcherTest, ALoopNestedInAMessageHandlerKeepsHandlingPostedMessages)
{
    // A modal dialog opened by a message's handler runs its own loop there; what is posted meanwhile, from this
    // thread or a worker, is handled in that loop and not only once the dialog has closed.
    struct ModalWindow : MessageHandler {
        QEventLoop* modal = nullptr;
        std::vector<UINT> handled;
        LRESULT handleMessage(UINT message, WPARAM, LPARAM) override
        {
            handled.push_back(message);
            if (message == WM_APP_RELAYOUT) {
                QEventLoop loop;
                modal = &loop;
                postMessage(registration.handle(), WM_APP_FILTER_PROGRESS, 0, 0);
                // Joining at once makes sure that this message is posted after the one above,
                // which fixes the expected order.
                std::thread([handle = registration.handle()] { postMessage(handle, WM_APP_JOB_PROGRESS, 0, 0); })
                    .join();
                // Ends the nested loop with 1 if the worker's message does not get through. The
                // loop is the timer's context, so the timer cannot fire after the loop is gone.
                QTimer::singleShot(5s, &loop, [&loop] { loop.exit(1); });
                handled.push_back(static_cast<UINT>(loop.exec()));
                // The loop is about to be destroyed; a later message must not reach it through
                // this pointer.
                modal = nullptr;
                QCoreApplication::quit();
            } else if (message == WM_APP_JOB_PROGRESS && modal) {
                modal->exit(0);
            }
            return 0;
        }
        WindowRegistration registration{*this};
    } window;
    postMessage(window.registration.handle(), WM_APP_RELAYOUT, 0, 0);

    ASSERT_TRUE(runEventLoop());
    // The final 0 is the nested loop's result, stored after both inner messages: the worker's
    // message closed the loop, not the limit, which would have left 1.
    EXPECT_EQ(window.handled, (std::vector<UINT>{WM_APP_RELAYOUT, WM_APP_FILTER_PROGRESS, WM_APP_JOB_PROGRESS, 0}));
}

} // namespace
