/*
 * Checks a notifier template through a small listener interface: order of registration, no
 * duplicates, and a list that changes while listeners are being told. Each Recorder appends its
 * name to a log owned by the test, so the log shows who was told and in what order, and its hook
 * can alter the list from inside the call.
 */
#include "common/ZRGenericNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zrcommon;

namespace {

struct Listener : ZRGenericListener {
    virtual void onEvent() = 0;
};

class Notifier : public ZRGenericNotifier<Listener> {
public:
    std::vector<Listener*> registered() const { return {getListeners().begin(), getListeners().end()}; }
    void tell() { notifyListeners([](Listener& listener) { listener.onEvent(); }); }
};

// Records that it was told, then runs what the test gives it.
struct Recorder final : Listener {
    Recorder(std::string name, std::string& log) : m_Name(std::move(name)), m_Log(log) {}
    void onEvent() override
    {
        // Logged before the hook runs, because the hook may delete this object and no member may
        // be touched after that.
        m_Log += m_Name;
        if (then)
            then();
    }
    std::function<void()> then;

private:
    std::string m_Name;
    std::string& m_Log;
};

} // namespace

TEST(ZRGenericNotifier, RegistersEachListenerOnceInOrder)
{
    std::string log;
    Recorder a("a", log), b("b", log);
    Notifier notifier;
    notifier.addListener(&a);
    notifier.addListener(&b);
    // Adding a again must neither repeat it nor move it behind b.
    notifier.addListener(&a);
    EXPECT_EQ(notifier.registered(), (std::vector<Listener*>{&a, &b}));
    notifier.tell();
    EXPECT_EQ("ab", log);

    notifier.removeListener(&a);
    EXPECT_EQ(notifier.registered(), (std::vector<Listener*>{&b}));
    notifier.removeListener(&a);
    EXPECT_EQ(notifier.registered(), (std::vector<Listener*>{&b}));
    notifier.removeListener(&b);
    EXPECT_TRUE(notifier.registered().empty());
}

TEST(ZRGenericNotifier, ListenersMayLeaveAndJoinWhileTheyAreTold)
{
    std::string log;
    Notifier notifier;
    auto* a = new Recorder("a", log);
    auto* b = new Recorder("b", log);
    Recorder c("c", log), d("d", log);
    // a leaves and takes b with it, both gone for good; c joins d, who hears only the next notification.
    a->then = [&] {
        notifier.removeListener(a);
        notifier.removeListener(b);
        delete b;
        // Comes last because the running hook is itself a member of a.
        delete a;
    };
    c.then = [&] { notifier.addListener(&d); };
    notifier.addListener(a);
    notifier.addListener(b);
    notifier.addListener(&c);
    notifier.tell();
    // b was registered when the round began, but it was removed before its turn and must not be
    // called.
    EXPECT_EQ("ac", log);
    c.then = nullptr;
    notifier.tell();
    EXPECT_EQ("accd", log);
}
