/*
 * Drives a dispatcher on the test's own thread and checks the order of posted and sent tasks,
 * closing, and what becomes of exceptions from handlers. Nothing runs by itself: tasks and window
 * messages wait until the test calls handleMessages() or handleSentMessages(). A dispatcher is
 * tied to the thread that made it, so each test lets its own go before the next one starts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ExceptionGuard.h"
#include "platform/MessageHandler.h"
#include "platform/PlainMessageDispatcher.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/WindowRegistration.h"

using namespace zrplatform;
using namespace std::chrono_literals;

namespace {

// A dispatcher whose owner closes it before it goes, as derived dispatchers do.
struct ClosingDispatcher : PlainMessageDispatcher {
    using MessageDispatcher::close;
};

// Collects the text of each exception that reaches it. It is installed for as long as it lives, so
// it has to outlast the dispatching it watches.
struct RecordingGuard : ExceptionGuard {
    RecordingGuard() { installExceptionGuard(this); }
    ~RecordingGuard() override { installExceptionGuard(nullptr); }
    void onHandlerException(std::exception_ptr exception) noexcept override { texts.push_back(exceptionText(exception)); }
    std::vector<std::string> texts;
};

class ThrowingWindow : public MessageHandler {
public:
    // The wParam picks the outcome: 0 throws, anything else answers 7, a result that can't be
    // mistaken for the 0 a failed send gives.
    LRESULT handleMessage(UINT, WPARAM wParam, LPARAM) override
    {
        if (wParam == 0)
            throw std::runtime_error("handler failed");
        return 7;
    }
    HWND handle() const { return m_Window.handle(); }

private:
    WindowRegistration m_Window{*this};
};

} // namespace

TEST(MessageDispatcher, ATaskThatPostsAgainRunsOncePerPass)
{
    PlainMessageDispatcher dispatcher;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        dispatcher.post(again);
    };
    // The task posts itself again while it runs, so a pass that went on until the queue was empty
    // would never end. A pass takes only what was waiting when it began.
    dispatcher.post(again);
    dispatcher.handleMessages(0ms);
    EXPECT_EQ(1, runs);
    dispatcher.handleMessages(0ms);
    EXPECT_EQ(2, runs);
}

TEST(MessageDispatcher, WaitingForSentTasksRunsNoPostedOneAlsoNested)
{
    PlainMessageDispatcher dispatcher;
    std::string order;
    dispatcher.post([&] { order += "posted;"; });
    dispatcher.send([&] {
        order += "sent;";
        dispatcher.send([&] { order += "nested sent;"; });
        dispatcher.post([&] { order += "posted later;"; });
        // The nested wait runs the inner sent task at once but leaves both posted ones queued, so
        // posted work can't slip into the middle of a sent task.
        dispatcher.handleSentMessages(0ms);
    });
    dispatcher.handleSentMessages(0ms);
    EXPECT_EQ("sent;nested sent;", order);
    dispatcher.handleMessages(0ms);
    EXPECT_EQ("sent;nested sent;posted;posted later;", order);
}

TEST(MessageDispatcher, AClosedDispatcherRefusesNewTasks)
{
    ClosingDispatcher dispatcher;
    bool ran = false;
    dispatcher.close();
    EXPECT_FALSE(dispatcher.post([&] { ran = true; }));
    EXPECT_FALSE(dispatcher.send([&] { ran = true; }));
    dispatcher.handleMessages(0ms);
    EXPECT_FALSE(ran);
}

TEST(MessageDispatcher, ADestroyedDispatcherFreesItsThreadForANewOne)
{
    {
        PlainMessageDispatcher first;
        EXPECT_EQ(&first, MessageDispatcher::forCurrentThread());
    }
    EXPECT_EQ(nullptr, MessageDispatcher::forCurrentThread());
    PlainMessageDispatcher second;
    EXPECT_EQ(&second, MessageDispatcher::forCurrentThread());
}

TEST(MessageDispatcher, AThrowingHandlerReachesTheGuardAndItsSenderGetsZero)
{
    RecordingGuard guard;
    PlainMessageDispatcher dispatcher;
    ThrowingWindow window;
    // The value -1 means no answer yet, as the handler's sends can only give 0 or 7.
    std::atomic<LRESULT> failed = -1, answered = -1;
    std::thread worker([&, handle = window.handle()] {
        failed = sendMessage(handle, WM_APP_ITEM_CHANGED, 0, 0);
        answered = sendMessage(handle, WM_APP_ITEM_CHANGED, 1, 0);
    });
    // The worker waits in sendMessage() until this thread runs the handler, so joining before this
    // loop would block both. The second answer is stored last, so once it is there the first is
    // too.
    while (answered == -1)
        dispatcher.handleMessages(10ms);
    worker.join();
    EXPECT_EQ(0, failed);
    EXPECT_EQ(7, answered);
    EXPECT_EQ(std::vector<std::string>{"handler failed"}, guard.texts);

    // A posted handler that throws goes to the guard too; the loop goes on with the next message.
    EXPECT_TRUE(postMessage(window.handle(), WM_APP_ITEM_CHANGED, 0, 0));
    EXPECT_TRUE(postMessage(window.handle(), WM_APP_ITEM_CHANGED, 0, 0));
    dispatcher.handleMessages(0ms);
    // One text from the failed send and two from the posted messages, both handled in a single
    // pass.
    EXPECT_EQ(3u, guard.texts.size());
}

TEST(MessageDispatcher, WithoutAGuardTheExceptionBecomesAnErrorLine)
{
    PlainMessageDispatcher dispatcher;
    dispatcher.post([] { throw std::runtime_error("nobody catches this"); });
    testing::internal::CaptureStderr();
    dispatcher.handleMessages(0ms);
    EXPECT_EQ("ERROR: a message handler failed: nobody catches this\n", testing::internal::GetCapturedStderr());
}
