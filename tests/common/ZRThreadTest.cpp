/*
 * Checks the life of a worker thread: start, stop request, the worker's own report of its end, and
 * the wait for it. A worker normally polls isTerminating(), calls threadKilled() or threadDone(),
 * then unlock(), and returns. With true as its first argument, terminate() waits for that return;
 * the second says whether the waiting thread handles messages meanwhile. Other tests have the
 * worker send to the very thread that waits for it, or leave its procedure by an exception.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <functional>
#include <memory>
#include <semaphore>
#include <thread>

#include "common/ZRLog.h"
#include "common/ZRThread.h"
#include "platform/MessageHandler.h"
#include "platform/PlainMessageDispatcher.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/WindowRegistration.h"
#include "tests/support/Polling.h"

using namespace zrcommon;
using namespace zrplatform;
using fwktest::pumpUntil;
using fwktest::waitUntil;

namespace {

// A worker whose procedure is a lambda; it ends the way the worker contract says.
class LambdaThread : public ZRThread {
public:
    // Waits here and not just in the base destructor, because the body may still use this object
    // as a LambdaThread.
    ~LambdaThread() override { terminate(true, false); }

    bool start(std::function<void(LambdaThread&)> body)
    {
        auto run = std::make_unique<Run>(Run{this, std::move(body)});
        if (!ZRThread::start(&LambdaThread::proc, run.get()))
            return false;
        // The worker owns the Run once start has succeeded; after a failure the unique_ptr frees
        // it. The worker may even have deleted it by now, which does no harm because release()
        // only gives up the pointer and does not read the object.
        run.release();
        return true;
    }

private:
    struct Run {
        LambdaThread* self;
        std::function<void(LambdaThread&)> body;
    };

    static unsigned proc(void* parameter)
    {
        const std::unique_ptr<Run> run(static_cast<Run*>(parameter));
        LambdaThread& self = *run->self;
        // If the body throws, the report and the unlock below are skipped and only the Run is
        // freed. The last test expects the thread to end as not running even so.
        run->body(self);
        // A body that returns without a stop request counts as done, and one that returns after a
        // request as killed.
        if (self.isTerminating())
            self.threadKilled();
        else
            self.threadDone();
        self.unlock();
        return 0;
    }
};

void untilStopped(LambdaThread& thread)
{
    while (!thread.isTerminating())
        std::this_thread::yield();
}

TEST(ZRThread, AWorkerCountsAsRunningUntilItsProcedureHasReturned)
{
    // The worker reports its end and unlocks, then lingers before its procedure returns.
    struct LingeringThread : ZRThread {
        std::binary_semaphore reported{0};
        std::atomic<bool> leave = false;
        // The worker uses the semaphore and the flag of this struct, so it must be gone before
        // they are destroyed.
        ~LingeringThread() override { terminate(true, false); }
    } thread;
    const ZRThreadProc reportThenLinger = [](void* parameter) -> unsigned {
        auto* self = static_cast<LingeringThread*>(parameter);
        self->threadDone();
        self->unlock();
        self->reported.release();
        // Also watches for a stop, so a failed assertion that skips setting leave cannot keep the
        // destructor waiting forever.
        while (!self->leave && !self->isTerminating())
            std::this_thread::yield();
        return 0;
    };
    ASSERT_TRUE(thread.start(reportThenLinger, &thread));
    // From here on the worker has reported and unlocked, and only the return of its procedure is
    // outstanding. It still counts as running, and a second start is refused.
    thread.reported.acquire();
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(thread.start(reportThenLinger, &thread));

    thread.leave = true;
    ASSERT_TRUE(waitUntil([&] { return !thread.isRunning(); }));
    EXPECT_FALSE(thread.wasKilled());
    // leave is still true, so this worker passes its loop at once. The earlier acquire() emptied
    // the semaphore, so it can be released again.
    EXPECT_TRUE(thread.start(reportThenLinger, &thread));
}

TEST(ZRThread, AStoppedWorkerEndsKilledAndTheFlagResetsOnce)
{
    LambdaThread thread;
    ASSERT_TRUE(thread.start(untilStopped));
    thread.terminate(true, false);

    EXPECT_FALSE(thread.isRunning());
    // The stop request ends with the wait, but the killed flag stays until it is reset. The first
    // reset returns true and the second finds nothing to clear.
    EXPECT_FALSE(thread.isTerminating());
    EXPECT_TRUE(thread.wasKilled());
    EXPECT_TRUE(thread.resetKilledFlag());
    EXPECT_FALSE(thread.resetKilledFlag());
    EXPECT_FALSE(thread.wasKilled());
}

TEST(ZRThread, TerminateOfAnIdleThreadOnlyClearsTheRequest)
{
    LambdaThread thread;
    thread.requestStop();
    // With no worker running, a request does not count as stopping. Both forms of terminate() then
    // drop the request without marking the thread as killed.
    EXPECT_FALSE(thread.isStopping());
    thread.terminate(false, false);
    EXPECT_FALSE(thread.isTerminating());
    thread.terminate(true, false);
    EXPECT_FALSE(thread.isTerminating());
    EXPECT_FALSE(thread.wasKilled());
}

TEST(ZRThread, DestroyingTheObjectStopsAndJoinsItsWorker)
{
    std::atomic<bool> workerLeft = false;
    // Uses the base class itself, so the stop and the wait must come from the destructor of
    // ZRThread.
    auto thread = std::make_unique<ZRThread>();
    struct Context {
        ZRThread* thread;
        std::atomic<bool>* left;
    } context{thread.get(), &workerLeft};
    ASSERT_TRUE(thread->start(
        [](void* parameter) -> unsigned {
            auto* context = static_cast<Context*>(parameter);
            while (!context->thread->isTerminating())
                std::this_thread::yield();
            context->thread->threadKilled();
            context->thread->unlock();
            *context->left = true;
            return 0;
        },
        &context));
    // The worker sets its flag after unlock(), so a true value right after this shows that
    // destruction waited for the procedure and not merely for the unlock. The context on the stack
    // stays valid for the same reason.
    thread.reset();
    EXPECT_TRUE(workerLeft);
}

// A window on the test thread that counts what the worker sends it.
class ProgressWindow : public MessageHandler {
public:
    LRESULT handleMessage(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_APP_LOAD_SAVE_PROGRESS)
            ++progressCount;
        if (onMessage)
            onMessage();
        return 1;
    }
    HWND handle() const { return m_Window.handle(); }

    int progressCount = 0;
    std::function<void()> onMessage;

private:
    // Declared last, so the counter and the callback exist before the window is registered and are
    // destroyed after it.
    WindowRegistration m_Window{*this};
};

class ZRThreadWithMessagesTest : public testing::TestWithParam<bool> {
protected:
    PlainMessageDispatcher dispatcher;
    ProgressWindow window;
};

TEST_P(ZRThreadWithMessagesTest, StoppingAWorkerThatIsInsideASendToTheWaitingThreadDoesNotDeadlock)
{
    const bool pumpMessages = GetParam();
    LambdaThread thread;
    ASSERT_TRUE(thread.start([handle = window.handle()](LambdaThread& self) {
        // Sends without a pause, so the stop is likely to find the worker inside a send. That send
        // returns only when the test thread has handled it, while the test thread waits for the
        // worker, so the wait must let sends through with either parameter.
        for (WPARAM percent = 0; !self.isTerminating(); ++percent)
            sendMessage(handle, WM_APP_LOAD_SAVE_PROGRESS, percent % 100, 0);
    }));
    // Three handled messages prove that the worker is in its loop before it is stopped.
    ASSERT_TRUE(pumpUntil(dispatcher, [&] { return window.progressCount >= 3; }));

    thread.terminate(true, pumpMessages);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.wasKilled());
}

INSTANTIATE_TEST_SUITE_P(PumpingOrNot, ZRThreadWithMessagesTest, testing::Bool());

// Uses the parameterised fixture only for its dispatcher and window. GetParam() has no value in a
// TEST_F and must not be called here.
TEST_F(ZRThreadWithMessagesTest, ASecondTerminateWaitsForTheWorkerToo)
{
    LambdaThread thread;
    std::binary_semaphore release(0);
    // The worker sees the stop but then blocks on the semaphore, which holds the first terminate()
    // in its wait until a message handler releases the worker.
    ASSERT_TRUE(thread.start([&](LambdaThread& self) {
        untilStopped(self);
        release.acquire();
    }));
    std::thread firstStopper([&] { thread.terminate(true, false); });
    // Makes sure that the other thread's stop request is in effect before this thread calls
    // terminate().
    ASSERT_TRUE(waitUntil([&] { return thread.isStopping(); }));

    // Handled only while this thread waits inside its own terminate.
    bool releasedFromTheWait = false;
    window.onMessage = [&] {
        releasedFromTheWait = true;
        release.release();
    };
    // Posted and not sent, so it stays queued until the second terminate() handles messages during
    // its wait.
    ASSERT_TRUE(postMessage(window.handle(), WM_APP_RELAYOUT, 0, 0));
    thread.terminate(true, true);

    EXPECT_TRUE(releasedFromTheWait);
    EXPECT_FALSE(thread.isRunning());
    // If the second terminate() returned without handling the message, the worker would still be
    // blocked and the join below would hang.
    if (!releasedFromTheWait)
        release.release();
    firstStopper.join();
    EXPECT_TRUE(thread.wasKilled());
}

} // namespace

TEST(ZRThread, AThrowingWorkerIsLoggedAndEndsNotRunning)
{
    char pattern[] = "/tmp/zrthreadtest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    ASSERT_NE(ZRLogCreate(), nullptr);
    // The error is logged under category 10002. Without the category and its route in place before
    // the start, the line would be dropped.
    ASSERT_TRUE(ZRLogAddFile(10002, (folder / "errors.log").string(), 2));
    ZRLogAddCategory(10002, "ERROR");
    ASSERT_TRUE(ZRLogRouteCategory(10002, 10002));

    LambdaThread thread;
    ASSERT_TRUE(thread.start([](LambdaThread&) { throw std::runtime_error("no more disk space"); }));
    // An exception that left the thread's outermost function would end the program, so it has to
    // be caught above proc, and the thread must still count as ended.
    EXPECT_TRUE(waitUntil([&] { return !thread.isRunning(); }));
    // Comes after the wait because the worker itself writes the log line.
    ZRLogDestroy();
    std::ifstream file(folder / "errors.log");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    EXPECT_NE(std::string::npos, text.find("ERROR] Worker thread ended by an exception: no more disk space")) << text;
    EXPECT_TRUE(thread.start(untilStopped)); // the thread can start again
}
