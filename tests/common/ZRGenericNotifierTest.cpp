#include "common/ZRGenericNotifier.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zrcommon;

namespace {

struct Listener : ZRGenericListener {};

class Notifier : public ZRGenericNotifier {
public:
    std::vector<ZRGenericListener*> registered() const { return {m_Listeners.begin(), m_Listeners.end()}; }
};

} // namespace

TEST(ZRGenericNotifier, RegistersEachListenerOnceInOrder)
{
    Listener a, b;
    Notifier notifier;
    notifier.addListener(&a);
    notifier.addListener(&b);
    notifier.addListener(&a);
    EXPECT_EQ(notifier.registered(), (std::vector<ZRGenericListener*>{&a, &b}));

    notifier.removeListener(&a);
    EXPECT_EQ(notifier.registered(), (std::vector<ZRGenericListener*>{&b}));
    notifier.removeListener(&a);
    EXPECT_EQ(notifier.registered(), (std::vector<ZRGenericListener*>{&b}));
    notifier.removeListener(&b);
    EXPECT_TRUE(notifier.registered().empty());
}
