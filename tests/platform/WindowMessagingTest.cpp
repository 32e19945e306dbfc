/*
 * Posts and sends messages to windows and checks when, where and in what order their handlers run,
 * including when a window or its dispatcher goes first. A window registers with the dispatcher of
 * the thread it is made on. Posted messages wait until that thread pumps its dispatcher, while a
 * send returns the handler's answer, or 0 when nobody can answer. Worker threads hold only copies
 * of the handle, and results shared with them are atomic or read after a join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/MessageHandler.h"
#include "platform/PlainMessageDispatcher.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/WindowRegistration.h"
#include "tests/support/Polling.h"

using namespace zrplatform;
using fwktest::pumpUntil;
using namespace std::chrono_literals;

namespace {

// The defaulted comparison covers all three fields, so whole logs can be compared with expected
// ones.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};

// Records what it receives (on its own thread) and answers with wParam + 1000.
class RecordingWindow : public MessageHandler {
public:
    // Only a reference to the log is kept, so the log must outlive the window.
    explicit RecordingWindow(std::vector<Received>& log) : m_Log(log) {}
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The entry is stored before the hook runs. Adding 1000 to the answer makes a handled
        // message distinguishable from the 0 that a dropped one returns, even when wParam is 0.
        m_Log.push_back({message, wParam, lParam});
        if (onMessage)
            onMessage();
        return static_cast<LRESULT>(wParam) + 1000;
    }
    HWND handle() const { return m_Window.handle(); }

    // Optional hook, called on the thread that handles the message. An empty one is skipped.
    std::function<void()> onMessage;

private:
    std::vector<Received>& m_Log;
    // Declared last, so it is set up after the log reference and the hook, and is taken down
    // before them.
    WindowRegistration m_Window{*this};
};

// The dispatcher is made on the thread that runs the test, so windows created directly in a test
// body belong to it. Tests that need another dispatcher start a thread for it.
class WindowMessagingTest : public testing::Test {
protected:
    PlainMessageDispatcher dispatcher;
    std::vector<Received> log;
};

TEST_F(WindowMessagingTest, PostedMessagesArriveInOrderPerWindowAfterThePosterReturns)
{
    // Declared before the windows, because the second one refers to it until it is destroyed.
    std::vector<Received> otherLog;
    RecordingWindow first(log);
    RecordingWindow second(otherLog);
    for (WPARAM i = 0; i < 5; ++i) {
        ASSERT_TRUE(postMessage(first.handle(), WM_APP_FILTER_PROGRESS, i, 0));
        ASSERT_TRUE(postMessage(second.handle(), WM_APP_ITEM_CHANGED, i, 7));
    }
    // Posting only queues: no handler may have run before the dispatcher is pumped, even though
    // poster and windows share a thread.
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(pumpUntil(dispatcher, [&] { return log.size() == 5 && otherLog.size() == 5; }));
    // The order is checked within each window's log. How the messages of the two windows
    // interleave is left open.
    for (WPARAM i = 0; i < 5; ++i) {
        EXPECT_EQ(log[i], (Received{WM_APP_FILTER_PROGRESS, i, 0}));
        EXPECT_EQ(otherLog[i], (Received{WM_APP_ITEM_CHANGED, i, 7}));
    }
}

TEST_F(WindowMessagingTest, MessagesPostedFromAWorkerKeepTheirOrder)
{
    RecordingWindow window(log);
    // The handle is copied into the lambda, so the worker never touches the window object itself.
    std::thread worker([handle = window.handle()] {
        for (WPARAM i = 0; i < 200; ++i)
            postMessage(handle, WM_APP_FILTER_PROGRESS, i, 0);
    });
    // The log needs no lock: the handler appends to it on this thread, inside the pumping, and the
    // condition reads it here too.
    ASSERT_TRUE(pumpUntil(dispatcher, [&] { return log.size() == 200; }));
    worker.join();
    for (WPARAM i = 0; i < 200; ++i)
        EXPECT_EQ(log[i].wParam, i);
}

TEST_F(WindowMessagingTest, SendOnTheWindowsThreadRunsTheHandlerAtOnce)
{
    RecordingWindow window(log);
    // Nothing pumps the dispatcher here, so the answer 1005, which is 5 + 1000, can only come from
    // a direct call of the handler.
    EXPECT_EQ(sendMessage(window.handle(), WM_APP_GET_MODE, 5, 9), 1005);
    EXPECT_EQ(log, (std::vector<Received>{{WM_APP_GET_MODE, 5, 9}}));
}

TEST_F(WindowMessagingTest, SendFromAWorkerBlocksUntilTheWindowsThreadHasHandledIt)
{
    RecordingWindow window(log);
    std::atomic<bool> sendReturned = false;
    // Starts as true, so the test also fails if the hook never runs.
    bool returnedBeforeHandled = true;
    // Runs inside the handler, while the worker should still be waiting in sendMessage. The flag
    // is atomic because the two threads meet on it.
    window.onMessage = [&] { returnedBeforeHandled = sendReturned; };
    LRESULT result = 0;
    std::thread worker([&, handle = window.handle()] {
        result = sendMessage(handle, WM_APP_LOAD_SAVE_PROGRESS, 42, 0);
        sendReturned = true;
    });

    ASSERT_TRUE(pumpUntil(dispatcher, [&] { return !log.empty(); }));
    // The join makes the plain variable result readable here, as the worker has finished writing
    // it.
    worker.join();
    EXPECT_FALSE(returnedBeforeHandled);
    EXPECT_EQ(result, 1042);
    EXPECT_EQ(log, (std::vector<Received>{{WM_APP_LOAD_SAVE_PROGRESS, 42, 0}}));
}

TEST_F(WindowMessagingTest, MessagesToAWindowThatHasGoneAreDropped)
{
    // Held on the heap so that it can be destroyed while its posted message is still waiting.
    auto window = std::make_unique<RecordingWindow>(log);
    const HWND handle = window->handle();
    EXPECT_TRUE(isWindow(handle));
    ASSERT_TRUE(postMessage(handle, WM_APP_ITEM_CHANGED, 1, 0));
    window.reset();

    // The message was accepted while the window lived, yet it must be dropped on delivery, not
    // handed to a destroyed object.
    dispatcher.handleMessages(0ms);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(isWindow(handle));
    EXPECT_FALSE(isWindow(nullptr));
    EXPECT_FALSE(postMessage(handle, WM_APP_ITEM_CHANGED, 2, 0));
    EXPECT_EQ(sendMessage(handle, WM_APP_GET_MODE, 3, 0), 0);
    // Starts at -1, so that the 0 checked below must have come from sendMessage.
    LRESULT fromWorker = -1;
    std::thread([&] { fromWorker = sendMessage(handle, WM_APP_GET_MODE, 4, 0); }).join();
    EXPECT_EQ(fromWorker, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowMessagingTest, AWorkerThatOutlivesItsWindowPostsIntoTheVoid)
{
    auto window = std::make_unique<RecordingWindow>(log);
    std::atomic<bool> windowGone = false;
    std::atomic<int> acceptedAfterGone = 0;
    std::thread worker([&, handle = window->handle()] {
        // Posts without pause, so that the window is destroyed in the middle of the stream. The
        // second loop begins only after the flag is set, hence after the destruction, and none of
        // its posts may be accepted.
        while (!windowGone)
            postMessage(handle, WM_APP_FILTER_PROGRESS, 0, 0);
        for (int i = 0; i < 100; ++i)
            acceptedAfterGone += postMessage(handle, WM_APP_FILTER_PROGRESS, 1, 0) ? 1 : 0;
    });

    // Waiting for ten handled messages proves that the worker is posting before the window goes.
    ASSERT_TRUE(pumpUntil(dispatcher, [&] { return log.size() >= 10; }));
    window.reset();
    windowGone = true;
    worker.join();
    // Taken after the join, when no new post can come. Whatever is still queued for the old window
    // must not raise the count.
    const size_t handled = log.size();
    dispatcher.handleMessages(0ms);

    EXPECT_EQ(log.size(), handled);
    EXPECT_EQ(acceptedAfterGone, 0);
}

TEST_F(WindowMessagingTest, ASenderIsReleasedWhenTheWindowsDispatcherGoes)
{
    LRESULT result = -1;
    // Declared outside the window's thread, because the sender has to outlive that thread and is
    // joined after it has ended.
    std::thread worker;
    {
        std::thread([&] {
            // A window on a thread of its own, whose dispatcher goes without ever handling a message.
            PlainMessageDispatcher ownDispatcher;
            RecordingWindow window(log);
            std::atomic<bool> sending = false;
            worker = std::thread([&, handle = window.handle()] {
                // Set just before the send, so the window may go before or during the call. The
                // answer must be 0 either way.
                sending = true;
                result = sendMessage(handle, WM_APP_LOAD_SAVE_PROGRESS, 1, 0);
            });
            while (!sending)
                std::this_thread::yield();
        }).join();
    }
    // Returns only if the blocked sender was released. A sender left waiting would hang the test
    // here.
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowMessagingTest, ADispatcherThatGoesWhileAWorkerPostsDropsTheRestAndForgetsItsWindows)
{
    std::atomic<bool> dispatcherGone = false;
    std::atomic<int> acceptedAfterGone = 0;
    std::thread([&] {
        // On the heap so that it can go before the window does, the reverse of the usual order.
        // The extra thread is needed because the test's own thread already has the fixture's
        // dispatcher.
        auto ownDispatcher = std::make_unique<PlainMessageDispatcher>();
        RecordingWindow window(log);
        std::atomic<int> posted = 0;
        std::thread worker([&, handle = window.handle()] {
            while (!dispatcherGone)
                posted += postMessage(handle, WM_APP_FILTER_PROGRESS, 0, 0) ? 1 : 0;
            acceptedAfterGone += postMessage(handle, WM_APP_FILTER_PROGRESS, 1, 0) ? 1 : 0;
            // A handled send would answer 1001, so anything but 0 counts as accepted.
            acceptedAfterGone += sendMessage(handle, WM_APP_GET_MODE, 1, 0) != 0 ? 1 : 0;
        });
        // A hundred accepted posts ensure that messages are waiting when the dispatcher goes.
        while (posted < 100)
            std::this_thread::yield();
        ownDispatcher.reset();
        dispatcherGone = true;
        worker.join();
        // The window object still exists at this point, but its handle has ended with the
        // dispatcher.
        EXPECT_FALSE(isWindow(window.handle()));
    }).join();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(acceptedAfterGone, 0);
}

TEST_F(WindowMessagingTest, AThreadHasAtMostOneDispatcherAndAWindowNeedsOne)
{
    // The fixture already gave this thread its dispatcher, so a second one must throw. The fresh
    // thread below has none, so there the window's constructor throws.
    EXPECT_THROW(PlainMessageDispatcher(), std::logic_error);
    std::thread([&] { EXPECT_THROW(RecordingWindow window(log), std::logic_error); }).join();
}

} // namespace
