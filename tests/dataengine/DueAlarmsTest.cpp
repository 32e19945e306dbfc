// The main frame's timer asks once a second which items have a due alarm. The answer is what a walk of every
// item's alarms finds, in collection order, whatever was stored, removed or reloaded meanwhile and however
// much time has passed; the question itself looks at the due items only.
#include "dataengine/Alarm.h"
#include "dataengine/Data.h"
#include "dataengine/EntityDefsDataSet.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "platform/Clock.h"
#include "tests/dataengine/DatabaseSteps.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/SystemTimes.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace dataengine::test {
namespace {

using zrplatform::RECT;

// The hour defaults to 8, so alarms and questions given by date alone fall on the same time of
// day, and an alarm dated like the question is due exactly then.
SYSTEMTIME at(int month, int day, int hour = 8, int year = 2026)
{
    return fwktest::makeSystemTime(year, month, day, hour, 0);
}

const SYSTEMTIME NOW = at(3, 17);
// Before, at and after the alarms below, without any store in between.
const std::vector<SYSTEMTIME> TIMES = {at(3, 1), at(3, 16, 7), at(3, 16), NOW, at(3, 20), at(5, 1), at(1, 1, 8, 2027)};

// Builds the text an alarm field stores. A zero remind time means no separate reminder, so the
// launch time alone decides when the alarm is due.
std::wstring alarmText(const SYSTEMTIME& next, bool active = true, const SYSTEMTIME& remind = SYSTEMTIME{})
{
    Alarm alarm(next, Alarm::PERIOD_ONCE, 0, active);
    alarm.remind = remind;
    return alarm.toString();
}

// The items with a due alarm as a walk of every item finds them: the collection in order, each item's alarm
// fields in order, items of a missing form left out.
std::vector<int> walk(Data& data, const SYSTEMTIME& now)
{
    std::vector<int> ids;
    // The walk uses the data set's own cursor, so nothing else may iterate the same set until it
    // ends. An empty set makes initIterator answer false, and the result is then an empty list.
    UserDataSet& items = data.getSerializator().getUserDataSet();
    for (const zrdb::ZRSQLObject* object = items.initIterator() ? items.getNextObject() : nullptr; object;
         object = items.getNextObject()) {
        const auto& item = static_cast<const UserEntity&>(*object);
        if (item.isOrphaned())
            continue;
        for (const auto& [orderId, field] : item.fields)
            if (field.type() == TYPE_ALARM && Alarm(field.getValue()).isDue(now)) {
                ids.push_back(item.id);
                // One due alarm is enough: without the break, an item with two due alarms would be
                // listed twice.
                break;
            }
    }
    return ids;
}

class DueAlarmsTest : public ::testing::Test {
protected:
    // Saves three forms: one with two alarm fields, one with a single alarm and one without
    // alarms. The items made later copy the defid of these members, so the forms have to be saved
    // first. Title takes order id 0, which leaves 1 for first and 2 for second.
    DueAlarmsTest()
    {
        const RECT place{0, 0, 100, 20};
        reminder.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
        first = reminder.addField(L"First", TYPE_ALARM, REP_ALARM, 0, place, false).orderid();
        second = reminder.addField(L"Second", TYPE_ALARM, REP_ALARM, 0, place, false).orderid();
        data.saveEntityDef(reminder);
        errand.addField(L"When", TYPE_ALARM, REP_ALARM, 0, place, false);
        data.saveEntityDef(errand);
        note = makeForm(L"Note");
        data.saveEntityDef(note);
    }

    UserEntity newItem(const Entity& form)
    {
        UserEntity made;
        made.defid = form.defid;
        const DatabaseScope scope(*data.getConnection());
        made.updateFromDefinition(form, true);
        return made;
    }

    // The fields come from the form by way of newItem, and at() throws if one of the order ids is
    // absent, so a changed form shows up here and not as a silently missing alarm.
    UserEntity newReminder(const std::wstring& firstAlarm, const std::wstring& secondAlarm = L"")
    {
        UserEntity made = newItem(reminder);
        made.fields.at(first).value = firstAlarm;
        made.fields.at(second).value = secondAlarm;
        return made;
    }

    // Works on its own copy, because saving writes the new id into the object. The id is what the
    // caller gets, and the item passed in stays as it was.
    int store(UserEntity made)
    {
        data.saveUserItem(made, nullptr);
        return made.id;
    }

    // Gives the stored item's alarm field the value and stores it again.
    void setAlarm(int id, int orderId, const std::wstring& value)
    {
        UserEntity changed;
        // Only the Entity part is assigned, as getUserItem does not answer a UserEntity. All other
        // field values come along with it, so storing the item again changes just the one alarm.
        static_cast<Entity&>(changed) = data.getUserItem(id);
        changed.fields.at(orderId).value = value;
        data.saveUserItem(changed, nullptr);
    }

    std::vector<int> dueIds(const SYSTEMTIME& now)
    {
        std::vector<int> ids;
        for (const Entity& copy : data.getDueAlarmItems(now)) {
            ids.push_back(copy.id);
            // Comparing entities leaves their ids out, so this checks the content of the copy,
            // while the ids are checked by the tests that call this helper.
            EXPECT_TRUE(copy == data.getUserItem(copy.id)) << "a copy of the stored item " << copy.id;
        }
        return ids;
    }

    // Declared before data, so the services exist when data is constructed and are still there
    // when it is destroyed.
    TestServices services;
    Data data{true};
    Entity reminder{L"Reminder"};
    Entity errand{L"Errand"};
    Entity note;
    int first = 0;
    int second = 0;
};

// The steps build on each other and must run in the listed order. After each, the due items at NOW
// are compared with a list written by hand, and then the answers at every time in TIMES with the
// full walk.
TEST_F(DueAlarmsTest, TheAnswerIsTheWalkOfEveryItemAfterEachChangeAndAtEveryTime)
{
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Alarms.fwx");
    const int soon = store(newReminder(alarmText(at(3, 16))));
    const int later = store(newReminder(alarmText(at(3, 18))));
    const int off = store(newReminder(alarmText(at(3, 16), false)));
    // Launches on 1 April, but its reminder at 07:00 on 17 March has passed, so it is due at NOW,
    // 08:00 that day. The next item is the reverse case: launch long past, reminder still to come,
    // not due.
    const int remindedEarlier = store(newReminder(alarmText(at(4, 1), true, at(3, 17, 7))));
    store(newReminder(alarmText(at(3, 1), true, at(3, 20)))); // the reminder is later than the launch
    store(newReminder(L"not hex"));
    store(newReminder(L"3C6F746865722F3E")); // "<other/>"
    store(newReminder(L""));
    // The first alarm is in May and only the second, of 10 March, is due. The step that removes
    // the second field from the form depends on this.
    const int twoAlarms = store(newReminder(alarmText(at(5, 1)), alarmText(at(3, 10))));
    Alarm zeroLaunch(at(3, 1), Alarm::PERIOD_ONCE, 0, true);
    // An active alarm without a launch time is never due, although a zero time compares as earlier
    // than any question.
    zeroLaunch.next_launch = SYSTEMTIME{};
    store(newReminder(zeroLaunch.toString()));
    store(newItem(note));
    UserEntity errandItem = newItem(errand);
    errandItem.fields.begin()->second.value = alarmText(at(3, 2));
    const int errandId = store(errandItem);
    int batchNew = 0;

    // The expected ids are a function and not a plain list, because batchNew gets its value only
    // while the batch step runs.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::function<std::vector<int>()> dueNow;
    };
    const std::vector<Step> steps = {
        {"stored", [] {}, [&] { return std::vector<int>{soon, remindedEarlier, twoAlarms, errandId}; }},
        {"a later alarm brought forward", [&] { setAlarm(later, first, alarmText(at(3, 15))); },
         [&] { return std::vector<int>{soon, later, remindedEarlier, twoAlarms, errandId}; }},
        {"a due alarm switched off", [&] { setAlarm(soon, first, alarmText(at(3, 16), false)); },
         [&] { return std::vector<int>{later, remindedEarlier, twoAlarms, errandId}; }},
        {"a due alarm postponed", [&] { setAlarm(remindedEarlier, first, alarmText(at(4, 1), true, at(3, 17, 9))); },
         [&] { return std::vector<int>{later, twoAlarms, errandId}; }},
        {"a due item removed", [&] { data.removeUserItem(later); },
         [&] { return std::vector<int>{twoAlarms, errandId}; }},
        {"a batch stored",
         [&] {
             // Mixes a new item with a stored one that is changed. The stored one keeps its place
             // in the collection, so off is expected first although it comes second in the batch.
             // The new item's id is read from the list after the save has filled it in.
             std::list<UserEntity> batch;
             batch.push_back(newReminder(alarmText(at(3, 1))));
             static_cast<Entity&>(batch.emplace_back()) = data.getUserItem(off);
             batch.back().fields.at(first).value = alarmText(NOW); // due at the very second
             data.saveUserItems(batch, nullptr);
             batchNew = batch.front().id;
         },
         [&] { return std::vector<int>{off, twoAlarms, errandId, batchNew}; }},
        {"the date and time masks changed",
         [&] {
             Properties properties = *data.getProperties();
             properties.date_mask = L"d.m.Y";
             properties.time_mask = L"H:i:s";
             data.setProperties(properties);
         },
         [&] { return std::vector<int>{off, twoAlarms, errandId, batchNew}; }},
        {"an alarm field removed from its form",
         [&] {
             // With the second alarm field gone, twoAlarms has only its May alarm left and drops
             // out of the expected list.
             Entity changed = data.getEntityDef(reminder.defid);
             changed.removeFields({changed.getFieldByOrderId(second)});
             data.saveEntityDef(changed);
         },
         [&] { return std::vector<int>{off, errandId, batchNew}; }},
        {"saved and loaded again",
         [&] {
             // A failed ASSERT inside a lambda leaves only the lambda, so the loop below checks
             // for a fatal failure after every change.
             ASSERT_EQ(0, data.runUpdate(true, path));
             data.closeDatabase();
             ASSERT_EQ(0, openAndLoad(data, path));
         },
         [&] { return std::vector<int>{off, errandId, batchNew}; }},
        {"loaded again without the form of an item",
         [&] {
             EntityDefsDataSet& forms = data.getSerializator().getEntityDefs();
             // Takes the form out of the set directly and leaves its item behind. After the save
             // and the reload that item has no form, and both the walk and the schedule must leave
             // it out.
             forms.erase(forms.findByDefId(errand.defid));
             ASSERT_EQ(0, data.runUpdate(true, std::wstring()));
             data.closeDatabase();
             ASSERT_EQ(0, openAndLoad(data, path));
         },
         [&] { return std::vector<int>{off, batchNew}; }},
        {"closed", [&] { data.closeDatabase(); }, [] { return std::vector<int>{}; }},
    };
    for (const Step& step : steps) {
        step.change();
        ASSERT_FALSE(HasFatalFailure()) << step.name;
        EXPECT_EQ(step.dueNow(), dueIds(NOW)) << step.name;
        // The first of these times lies before NOW, which was just asked about, so the question
        // also goes back in time: asking must not use up a due alarm or move the schedule on.
        for (const SYSTEMTIME& now : TIMES)
            EXPECT_EQ(walk(data, now), dueIds(now)) << step.name << " at " << fwktest::describe(now);
    }
}

// Reading an alarm value starts from the reset alarm, which takes the current time: the clock counts the
// alarm values read.
class CountingClock {
public:
    CountingClock()
    {
        // The source captures this object, so the object may be neither copied nor moved. It
        // answers one fixed moment and counts the calls.
        zrplatform::Clock::setSource([this] {
            ++reads;
            return std::int64_t(1773734400);
        });
    }
    // Takes the source out before the counter it refers to is gone.
    ~CountingClock() { zrplatform::Clock::setSource(nullptr); }
    CountingClock(const CountingClock&) = delete;
    CountingClock& operator=(const CountingClock&) = delete;

    std::atomic<int> reads{0};
};

TEST_F(DueAlarmsTest, TheTickReadsNoMoreAlarmsThanAreDue)
{
    // Items 50, 150 and 250 have a due alarm. The other multiples of three, 99 of them, have one
    // in September, and the rest have none.
    for (int i = 0; i < 300; ++i)
        store(newReminder(i % 100 == 50 ? alarmText(at(3, 16)) : i % 3 == 0 ? alarmText(at(9, 1)) : L""));
    // Installed after the items are stored, so that only the alarms read for the question count. A
    // walk of every item would read at least the 102 alarms that are set, while the limit is 3.
    const CountingClock clock;
    const std::vector<Entity> due = data.getDueAlarmItems(NOW);
    EXPECT_EQ(3u, due.size());
    EXPECT_LE(clock.reads.load(), static_cast<int>(due.size()));
}

// Run under the thread sanitizer: loaded items are put on the schedule while the loader threads read the
// next rows.
TEST_F(DueAlarmsTest, ThreadsLoadingManyItemsScheduleTheirAlarms)
{
    fwktest::TemporaryFolder folder;
    const std::wstring path = folder.wide("Many.fwx");
    std::vector<int> expected;
    for (int i = 0; i < 3000; ++i) {
        // The first alarm is due for multiples of 7 and the second for multiples of 11. Item 11 is
        // due by its second alarm alone, and item 77 by both, but it is expected once.
        const int id = store(newReminder(i % 7 == 0 ? alarmText(at(3, 16)) : i % 2 ? alarmText(at(9, 1)) : L"",
                                         i % 11 == 0 ? alarmText(at(3, 1)) : L""));
        if (i % 7 == 0 || i % 11 == 0)
            expected.push_back(id);
    }
    ASSERT_EQ(0, data.runUpdate(true, path));
    data.closeDatabase();
    // Set between closing and loading, so that the load runs with four threads. The ids are still
    // expected in the order the items were stored.
    data.getConnection()->setLoadThreads(4);
    ASSERT_EQ(0, openAndLoad(data, path));
    EXPECT_EQ(expected, dueIds(NOW));
    EXPECT_EQ(walk(data, NOW), dueIds(NOW));
}

// Run under the thread sanitizer: the tick reads what the stores change only under the mutex.
TEST_F(DueAlarmsTest, ThreadStoringItemsWhileTheTickAsks)
{
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(store(newReminder(alarmText(at(4, 1)))));
    std::atomic<bool> storing{true};
    std::thread editor([&] {
        for (int round = 0; round < 200; ++round) {
            // 7 and 40 have no common factor, so every 40 rounds touch each item once. The index
            // is odd exactly when the round is, so odd items end up due since 1 March and even
            // ones wait for April.
            const int id = ids[static_cast<size_t>(round * 7) % ids.size()];
            setAlarm(id, first, alarmText(round % 2 ? at(3, 1) : at(4, 1)));
            if (round % 50 == 0)
                data.removeUserItem(store(newReminder(alarmText(at(3, 1)))));
        }
        storing = false;
    });
    // The answers are thrown away, as they depend on timing. The comparison waits until the editor
    // thread has been joined and nothing changes any more.
    while (storing)
        data.getDueAlarmItems(NOW);
    editor.join();
    EXPECT_EQ(walk(data, NOW), dueIds(NOW));
}

} // namespace
} // namespace dataengine::test
