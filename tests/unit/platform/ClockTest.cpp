/*
 * Checks the clock hooks. SetClockHooks takes replacements for the local time, sleep and tick
 * count, which GetLocalTime, Sleep and TickCount then call; a null entry keeps that one real.
 * ResetClockHooks brings back all three, and the fixture calls it in TearDown so no fake outlives
 * its test.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ClockHooksTest : public testing::Test {
protected:
    void TearDown() override { ResetClockHooks(); }
};

TEST_F(ClockHooksTest, FakesReplaceTheRealClock) {
    std::vector<int> sleeps;
    const LocalTime fixed{2021, 3, 5, 9, 7, 3};
    SetClockHooks({[&] { return fixed; }, [&](int ms) { sleeps.push_back(ms); }, [] { return int64_t(123456); }});

    const LocalTime now = GetLocalTime();
    EXPECT_EQ(now.Year, 2021);
    EXPECT_EQ(now.Day, 5);
    EXPECT_EQ(now.Second, 3);
    Sleep(1000);
    Sleep(20);
    EXPECT_EQ(sleeps, (std::vector<int>{1000, 20}));
    EXPECT_EQ(TickCount(), 123456);
}

TEST_F(ClockHooksTest, AnEmptyHookKeepsTheRealOne) {
    SetClockHooks({nullptr, nullptr, [] { return int64_t(42); }});
    EXPECT_EQ(TickCount(), 42);
    // The local time here is the real one, so only a lower bound on the year can be checked.
    EXPECT_GE(GetLocalTime().Year, 2020);
    Sleep(0);
}

TEST_F(ClockHooksTest, ResetRestoresTheRealClock) {
    SetClockHooks({nullptr, nullptr, [] { return int64_t(-1); }});
    ResetClockHooks();
    // After the reset the ticks come from the real clock, so they are not negative and do not
    // decrease between two calls.
    const int64_t first = TickCount();
    const int64_t second = TickCount();
    EXPECT_GE(first, 0);
    EXPECT_GE(second, first);
}

TEST(Clock, RealLocalTimeIsInRange) {
    const LocalTime t = GetLocalTime();
    EXPECT_GE(t.Year, 2020);
    EXPECT_TRUE(t.Month >= 1 && t.Month <= 12);
    EXPECT_TRUE(t.Day >= 1 && t.Day <= 31);
    EXPECT_TRUE(t.Hour >= 0 && t.Hour <= 23);
    EXPECT_TRUE(t.Minute >= 0 && t.Minute <= 59);
    EXPECT_TRUE(t.Second >= 0 && t.Second <= 60);
    EXPECT_TRUE(t.Millisecond >= 0 && t.Millisecond <= 999);
    EXPECT_TRUE(t.DayOfWeek >= 0 && t.DayOfWeek <= 6);
}

}  // namespace
