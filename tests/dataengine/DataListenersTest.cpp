/*
 * Exercises how a Data object tells registered windows about changes, and how an undo history
 * steps through snapshots. A recording window on the test's own thread registers with event bits,
 * the test triggers notices directly or through item changes, and the recorded messages are
 * compared. Notices sent directly are recorded at once, posted ones after the thread's dispatcher
 * has run. Autosave pauses hold the modified notice back and merge what was held into one message.
 * The result code texts and the undo history are checked apart, without a window.
 */
#include <gtest/gtest.h>

#include "dataengine/Data.h"
#include "dataengine/ResultCodes.h"
#include "platform/WindowMessages.h"
#include "tests/dataengine/DatabaseSteps.h"
#include "tests/dataengine/RecordingWindow.h"
#include "tests/dataengine/TestServices.h"

namespace dataengine::test {
namespace {

using zrplatform::WM_APP_DATA_MODIFIED;
using zrplatform::WM_APP_ITEM_CHANGED;
using zrplatform::WM_APP_LOAD_SAVE_PROGRESS;

// Codes without a text of their own, such as 3, 15 or 1000, give an empty string, so a caller can
// tell that there is nothing to show. Several codes share one text: 4, 6 and 10 read as corrupted,
// 19, 21 and 22 as inconsistent.
TEST(ResultCodesTest, TextsOfTheCodes)
{
    const std::wstring corrupted = L"File is corrupted or it is not a valid database.";
    const std::wstring inconsistent = L"The database file is inconsistent. Please contact technical support.";
    const struct {
        unsigned code;
        std::wstring text;
    } cases[] = {
        {0, L""},
        {1, L"File not found."},
        {2, L"Unknown error."},
        {3, L""},
        {4, corrupted},
        {6, corrupted},
        {10, corrupted},
        {8, L"The database version is not supported by this application."},
        {11, L"Password is incorrect."},
        {15, L""},
        {16, L"File cannot be loaded because it is used by another application."},
        {18, L"Conversion of database failed. The old database has been restored. Please contact technical support."},
        {19, inconsistent},
        {21, inconsistent},
        {22, inconsistent},
        {20, L"This database looks like a template, it cannot be opened directly."},
        {23, L"The file is empty."},
        {24, L"The database is inconsistent."},
        {25, L""},
        {26, L""},
        {1000, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resultCodeText(c.code), c.text) << c.code;
}

class DataListenersTest : public ::testing::Test {
protected:
    // Declared before data, so it is destroyed after it: the window handle that data keeps as a
    // listener stays registered as long as data exists.
    RecordingWindowOnThisThread first;
    Data data{true};
};

// Registering the same window again adds to its events and makes no second entry: the item notice
// arrives once, and the storage notice, for which neither call asked, does not arrive.
TEST_F(DataListenersTest, ARegisteredWindowHearsOnlyItsEventsOnce)
{
    data.addListener(first.handle(), DATA_EVENT_PROPERTIES);
    data.addListener(first.handle(), DATA_EVENT_ITEMS);

    data.notify(DATA_EVENT_ITEMS, WM_APP_ITEM_CHANGED, 7, 0, false);
    data.notify(DATA_EVENT_STORAGE, WM_APP_DATA_MODIFIED, 0, 0, false);

    EXPECT_EQ(first.window.messages, (std::vector<Message>{{WM_APP_ITEM_CHANGED, 7, 0}}));
}

TEST_F(DataListenersTest, PostedMessagesArriveWhenTheWindowThreadHandlesMessages)
{
    data.addListener(first.handle(), DATA_EVENT_ITEMS);
    data.notify(DATA_EVENT_ITEMS, WM_APP_ITEM_CHANGED, 3, 9, true);
    // The last argument true posts the message, so nothing is recorded until this thread's
    // dispatcher runs. With false, as in the test above, no dispatching is needed.
    EXPECT_TRUE(first.window.messages.empty());
    first.dispatcher.handleMessages(std::chrono::milliseconds(0));
    EXPECT_EQ(first.window.messages, (std::vector<Message>{{WM_APP_ITEM_CHANGED, 3, 9}}));
}

TEST_F(DataListenersTest, RemovedAndDestroyedWindowsHearNothingAndStopNoOne)
{
    RecordingWindow second;
    zrplatform::HWND gone = nullptr;
    {
        RecordingWindow destroyed;
        zrplatform::WindowRegistration registration(destroyed);
        // The registration ends with the block, so this handle names a window that no longer
        // exists. It is added first below, so the notice has to get past it to reach the living
        // window.
        gone = registration.handle();
    }
    auto removed = std::make_unique<zrplatform::WindowRegistration>(second);
    data.addListener(gone, DATA_EVENT_STORAGE);
    data.addListener(removed->handle(), DATA_EVENT_STORAGE);
    data.addListener(first.handle(), DATA_EVENT_STORAGE);
    // The registration itself stays alive to the end of the test, so the second window's silence
    // comes from removeListener and not from a dead handle.
    data.removeListener(removed->handle());
    data.removeListener(reinterpret_cast<zrplatform::HWND>(0x7777)); // never registered

    data.notify(DATA_EVENT_STORAGE, WM_APP_DATA_MODIFIED, 0, 0, false);

    EXPECT_TRUE(second.messages.empty());
    EXPECT_EQ(first.window.messages.size(), 1u);
}

TEST_F(DataListenersTest, PausedAutosaveHoldsChangeNoticesBackUntilThePauseEnds)
{
    TestServices services;
    data.addListener(first.handle(), DATA_EVENT_STORAGE);
    data.setAutosavePaused(true);
    EXPECT_EQ(data.getFlags(), DATA_FLAG_NOTIFY | DATA_FLAG_AUTOSAVE_PAUSED);

    // The setting is switched on after the pause began and still counts, so it is looked up when a
    // change comes in and not only when the pause starts.
    services.settings.autosave = 1;
    data.onDataSetChanged();
    data.onChangesResumed();
    EXPECT_TRUE(first.window.messages.empty());
    data.setAutosavePaused(false);
    // Two calls were held back, onDataSetChanged and onChangesResumed, yet the end of the pause
    // sends a single message for both.
    EXPECT_EQ(first.window.of(WM_APP_DATA_MODIFIED).size(), 1u) << "once, when the pause ends";
    data.setAutosavePaused(true);
    data.setAutosavePaused(false);
    EXPECT_EQ(first.window.of(WM_APP_DATA_MODIFIED).size(), 1u) << "a pause without changes tells nothing";

    // Without autosave a pause holds nothing back.
    services.settings.autosave = 0;
    data.setAutosavePaused(true);
    data.onDataSetChanged();
    data.onChangesResumed();
    data.setAutosavePaused(false);
    // One message from the first part plus one for each of the two calls here, 1 + 2 = 3. The end
    // of this pause adds none, because nothing was held.
    EXPECT_EQ(first.window.of(WM_APP_DATA_MODIFIED).size(), 3u);
}

TEST_F(DataListenersTest, AutosavePausesNestAndAutosaveResumesAfterTheOutermost)
{
    TestServices services;
    services.settings.autosave = 1;
    data.addListener(first.handle(), DATA_EVENT_STORAGE);
    // Pauses are counted: two starts and one end leave one pause open, so the change that follows
    // is still held. Only the second end lets the notice out.
    data.setAutosavePaused(true);
    data.setAutosavePaused(true);
    data.setAutosavePaused(false);
    data.onDataSetChanged();
    EXPECT_TRUE(first.window.messages.empty()) << "the outer pause still holds";
    data.setAutosavePaused(false);
    EXPECT_EQ(first.window.of(WM_APP_DATA_MODIFIED).size(), 1u);
    // An end without a pause does not leave a debt for the next pause.
    data.setAutosavePaused(false);
    // If the unmatched end had taken the count below zero, this start would only bring it back to
    // zero and the paused flag would be missing.
    data.setAutosavePaused(true);
    EXPECT_EQ(data.getFlags() & DATA_FLAG_AUTOSAVE_PAUSED, DATA_FLAG_AUTOSAVE_PAUSED);
    data.setAutosavePaused(false);
    EXPECT_EQ(data.getFlags(), DATA_FLAG_NOTIFY);
}

TEST_F(DataListenersTest, ItemsRemovedUnderAPauseAskForOneSave)
{
    TestServices services;
    services.settings.autosave = 1;
    Entity form = makeForm(L"Note");
    data.saveEntityDef(form);
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(storeTitle(data, form, -1, L"note"));
    // The window is registered after the three items are stored, so the messages counted below
    // come from the removals alone.
    data.addListener(first.handle(), DATA_EVENT_STORAGE);

    data.setAutosavePaused(true);
    for (int id : ids)
        data.removeUserItem(id);
    EXPECT_TRUE(first.window.messages.empty());
    data.setAutosavePaused(false);
    EXPECT_EQ(first.window.of(WM_APP_DATA_MODIFIED).size(), 1u);
}

// The progress reports of one run: (percentage, bar state) in the order sent.
std::vector<std::pair<int, int>> progressOf(const RecordingWindow& window, bool save)
{
    std::vector<std::pair<int, int>> reports;
    for (const Message& m : window.of(WM_APP_LOAD_SAVE_PROGRESS)) {
        // The high part of wParam tells a save (0x10000) from a load, and the low word is 0xFFFF
        // in both. In lParam the percentage sits above bit 16 and the bar state in the low word,
        // so 0x21FFFF reads as (33, 0xFFFF).
        EXPECT_EQ(m.wParam, (save ? 0x10000u : 0u) | 0xFFFFu);
        reports.emplace_back(static_cast<int>(m.lParam >> 16), static_cast<int>(m.lParam & 0xFFFF));
    }
    return reports;
}

TEST_F(DataListenersTest, ProgressReportsEachPercentageOnceInRisingOrder)
{
    data.addListener(first.handle(), DATA_EVENT_STORAGE);
    // Percentages are rounded down and a repeated one is not sent. With a total of 250, a count of
    // 1 gives 0, 2 gives 0 again and is dropped, 3 gives 1, and 250 gives 100. The bar state is 1
    // at 0 percent, 0 at 100 and 0xFFFF between.
    const struct {
        unsigned total;
        std::vector<unsigned> done;
        std::vector<std::pair<int, int>> reports;
    } cases[] = {
        {3, {1, 2, 2, 3}, {{33, 0xFFFF}, {66, 0xFFFF}, {100, 0}}},
        {250, {1, 2, 3, 250}, {{0, 1}, {1, 0xFFFF}, {100, 0}}},
        // Nothing to do is all done; a count past the total is clamped.
        {0, {0, 0}, {{100, 0}}},
        {4, {9}, {{100, 0}}},
        // A count whose product with 100 passes 32 bits still reads as its true share.
        {100000000, {50000000}, {{50, 0xFFFF}}},
    };
    for (const auto& c : cases) {
        first.window.messages.clear();
        // notifyProgress keeps the last percentage sent in this variable. Starting at -1 lets 0
        // percent count as new, and each case needs a fresh start or its first report could be
        // taken for a repeat.
        int last = -1;
        for (unsigned done : c.done)
            data.notifyProgress(done, c.total, last, true);
        EXPECT_EQ(progressOf(first.window, true), c.reports) << c.total;
    }
}

TEST(UndoHistoryTest, CursorWalksThroughSnapshots)
{
    UndoHistory history;
    // Undo on an empty history answers an entity with defid -1 and does not fail.
    EXPECT_EQ(history.undo().defid, -1);
    history.reset(Entity(L"D1"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    history.push(Entity(L"D2"));
    history.push(Entity(L"D3"));
    EXPECT_EQ(history.undo().name, L"D2");
    EXPECT_EQ(history.undo().name, L"D1");
    // Going back past the oldest snapshot answers an unnamed entity and leaves the cursor on D1,
    // which is why the redo that follows gives D2 and not D1.
    EXPECT_EQ(history.undo().name, L"");
    EXPECT_EQ(history.redo().name, L"D2");
    // The cursor stands on D2, so the new snapshot follows it and the history becomes D1, D2, D4.
    history.push(Entity(L"D4")); // drops D3
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undo().name, L"D2");
    EXPECT_EQ(history.undo().name, L"D1");
}

} // namespace
} // namespace dataengine::test
