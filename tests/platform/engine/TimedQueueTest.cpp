// Items waiting for a time: soonest first, equal times in the order given, and a NaN due time (a
// delay that could not be worked out) due at once rather than never.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/android/HostSim.h"
#include "platform/engine/TimedQueue.h"

namespace pellora {
namespace {

using Items = std::vector<std::string>;

TEST(TimedQueue, ItemsComeOutSoonestFirstEqualTimesInOrderAndANanTimeAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TimedQueue<std::string> q;
    EXPECT_EQ(q.earliestDue(), std::numeric_limits<double>::infinity());
    q.Push(2, "b1");
    q.Push(1, "a");
    q.Push(2, "b2");
    q.Push(5, "c");
    EXPECT_EQ(q.earliestDue(), 1);
    EXPECT_EQ(q.TakeDue(0.5), Items{});
    q.Push(nan, "now");
    EXPECT_TRUE(TimedQueue<std::string>::IsDue(q.earliestDue(), 0)) << "a NaN time is due";
    EXPECT_EQ(q.TakeDue(0), Items{"now"});
    EXPECT_EQ(q.TakeDue(2), (Items{"a", "b1", "b2"}));
    EXPECT_EQ(q.earliestDue(), 5);
    EXPECT_EQ(q.size(), 1u);
}

// The host stand-in reads the soonest time without its lock: an answer with a NaN delay still
// comes at the next delivery.
TEST(TimedQueue, AHostAnswerWithANanDelayIsDeliveredAtTheNextDelivery) {
    HostSim::Reset();
    HostSim::Send({"Nobody", "Message", "text", std::numeric_limits<double>::quiet_NaN()});
    HostSim::Send({"Nobody", "Later", "text", 1000});
    ASSERT_EQ(HostSim::pendingAnswers(), 2u);
    HostSim::DeliverDue(0);
    EXPECT_EQ(HostSim::pendingAnswers(), 1u);
    HostSim::Reset();
}

}  // namespace
}  // namespace pellora
