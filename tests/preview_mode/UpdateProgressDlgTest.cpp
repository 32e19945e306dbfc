/*
 * Runs the progress dialog against a worker thread and checks how reports move its bar and what
 * closes it. FakeLoad takes the worker's place on the database's update thread and is steered by
 * two atomic flags: one holds back its progress, the other its result. Both must be set before the
 * thread can end, as its waiting loops look at nothing else. Modal runs are guarded by a timer
 * that rejects the dialog, so Accepted means it closed by itself.
 */
#include "preview_mode/UpdateProgressDlg.h"

#include "dataengine/Data.h"
#include "platform/MessageDispatcher.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "platform/qt/QtMessageDispatcher.h"

#include "tests/support/GuiTestApp.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

using preview_mode::UpdateProgressDlg;
using namespace std::chrono_literals;

class UpdateProgressDlgTest : public fwktest::GuiTest {
protected:
    UpdateProgressDlgTest()
    {
        // One dispatcher per thread: the other tests of this program may have made it.
        if (zrplatform::MessageDispatcher::forCurrentThread() == nullptr)
            static zrplatform::QtMessageDispatcher dispatcher;
    }
    // Ends a dialog that would otherwise never close, so that a fault fails the test instead of hanging it.
    static void guard(QDialog& dialog, bool& fired)
    {
        // The dialog is the timer's context object, so the callback is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(10s, &dialog, [&dialog, &fired] {
            fired = true;
            dialog.done(QDialog::Rejected);
        });
    }

    dataengine::Data data{false};
};

// Reports a load like the update worker: progress sent and waited for, the result posted.
struct FakeLoad {
    dataengine::Data* data;
    // Set once the dialog can take reports; earlier ones would miss it.
    std::atomic<bool> listening{false};
    // Keeps the result back, so the dialog stays open while a test looks at it.
    std::atomic<bool> finish{false};

    static unsigned run(void* parameter)
    {
        auto* self = static_cast<FakeLoad*>(parameter);
        auto& thread = self->data->getUpdateThread();
        while (!self->listening)
            std::this_thread::sleep_for(1ms);
        // The percentage travels in the upper 16 bits of lParam, with the lower 16 all set: 60
        // becomes 0x3CFFFF.
        for (const int percent : {30, 60})
            self->data->notify(dataengine::DATA_EVENT_STORAGE, zrplatform::WM_APP_LOAD_SAVE_PROGRESS, 0xFFFF,
                               (percent << 16) | 0xFFFF, false);
        while (!self->finish)
            std::this_thread::sleep_for(1ms);
        // wParam 0 marks the result, where progress carries 0xFFFF.
        self->data->notify(dataengine::DATA_EVENT_STORAGE, zrplatform::WM_APP_LOAD_SAVE_PROGRESS, 0, 0, true);
        thread.threadDone();
        thread.unlock();
        return 0;
    }
};

TEST_F(UpdateProgressDlgTest, BarFollowsTheLoadAndTheResultClosesTheDialog)
{
    FakeLoad load{&data};
    ASSERT_TRUE(data.getUpdateThread().start(&FakeLoad::run, &load));
    UpdateProgressDlg dialog(UpdateProgressDlg::LoadSave, nullptr, data);
    bool guardFired = false;
    guard(dialog, guardFired);
    // A zero timer fires only once exec() runs the event loop, so the dialog is ready before the
    // first report.
    QTimer::singleShot(0, &dialog, [&] { load.listening = true; });
    QTimer poll;
    int seen = -1;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        // Checking seen as well makes this happen once, though the timer keeps firing until the
        // dialog closes.
        if (dialog.getPosition() == 60 && seen != 60) {
            seen = 60;
            fwktest::grabWidget(dialog, QStringLiteral("update_progress_60"));
            load.finish = true;
        }
    });
    poll.start(5);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_FALSE(guardFired);
    EXPECT_EQ(seen, 60);
    EXPECT_EQ(dialog.getText(), QStringLiteral("Updating, please wait..."));
    // The worker uses load and data, so its thread is ended before load goes out of scope.
    data.getUpdateThread().terminate(true, true);
}

TEST_F(UpdateProgressDlgTest, OpenedAfterTheWorkerEndedClosesAtOnce)
{
    FakeLoad load{&data};
    // With both flags set beforehand the worker runs straight through, and its result is gone
    // before the dialog exists. The dialog has to notice by itself that no worker is running.
    load.listening = true;
    load.finish = true;
    ASSERT_TRUE(data.getUpdateThread().start(&FakeLoad::run, &load));
    while (data.getUpdateThread().isRunning())
        QTest::qWait(5);
    UpdateProgressDlg dialog(UpdateProgressDlg::LoadSave, nullptr, data);
    bool guardFired = false;
    guard(dialog, guardFired);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_FALSE(guardFired);
}

TEST_F(UpdateProgressDlgTest, FinishedSortOnlySetsTheBarOfTheListsDialog)
{
    for (const int mode : {UpdateProgressDlg::SortFilter, UpdateProgressDlg::LoadSave}) {
        SCOPED_TRACE(mode);
        // Mode 1 must have a worker running to stay open.
        FakeLoad load{&data};
        // Its flags are still unset, so the worker stays silent and the bar moves only by the
        // messages sent below.
        ASSERT_TRUE(data.getUpdateThread().start(&FakeLoad::run, &load));
        UpdateProgressDlg dialog(mode, nullptr, data);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(zrplatform::sendMessage(dialog.handle(), zrplatform::WM_APP_FILTER_PROGRESS, 40, 0), 1);
        EXPECT_EQ(dialog.getPosition(), 40);
        zrplatform::sendMessage(dialog.handle(), zrplatform::WM_APP_FILTER_PROGRESS, 100, 1);
        EXPECT_EQ(dialog.getPosition(), 100);
        // The last sort report closes the load dialog but leaves the sort dialog open, which its
        // list closes.
        EXPECT_EQ(dialog.isVisible(), mode == UpdateProgressDlg::SortFilter);
        if (mode == UpdateProgressDlg::SortFilter) {
            EXPECT_EQ(dialog.getText(), QStringLiteral("Sorting/filtering, please wait..."));
            fwktest::grabWidget(dialog, QStringLiteral("update_progress_sort"));
        }
        // Releases both waiting loops first; otherwise the worker would never reach its end.
        load.listening = true;
        load.finish = true;
        data.getUpdateThread().terminate(true, true);
    }
}

} // namespace
