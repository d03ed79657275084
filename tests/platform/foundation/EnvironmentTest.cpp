/*
 * Exercises the clock, time zone, random numbers, names and beep of one shared Environment. What a
 * test pins or sets stays in force for the rest of the process, so the tests undo their pins, zone
 * and handler before they end.
 */
#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace vorn {

TEST(Environment, ClockGivesDateSerialsAndCanBePinned) {
    Environment& env = Environment::shared();
    const double expected = static_cast<double>(std::time(nullptr)) - kUnixToDateSerialOffset;
    // The tolerance covers the time that passes between the two clock readings.
    EXPECT_NEAR(env.now(), expected, 5.0);
    env.pinNow(86400.5);
    EXPECT_EQ(env.now(), 86400.5);
    env.unpinNow();
    EXPECT_NEAR(env.now(), expected, 5.0);
}

TEST(Environment, TimeZoneDrivesTheCLibrary) {
    Environment& env = Environment::shared();
    const std::string before = env.timeZone();
    const std::time_t epoch = 0;
    std::tm local{};
    env.setTimeZone("UTC");
    // localtime_r need not look at the zone setting again by itself, so setTimeZone must already
    // have made the C library take it up.
    localtime_r(&epoch, &local);
    EXPECT_EQ(local.tm_hour, 0);
    // In this notation the offset is what must be added to reach UTC, so -5:30 lies east and the
    // epoch reads 05:30.
    env.setTimeZone("<+0530>-5:30");
    EXPECT_EQ(env.timeZone(), "<+0530>-5:30");
    localtime_r(&epoch, &local);
    EXPECT_EQ(local.tm_hour, 5);
    EXPECT_EQ(local.tm_min, 30);
    env.setTimeZone(before);
    EXPECT_EQ(env.timeZone(), before);
}

TEST(Environment, RandomIsSeededAndStaysBelowOne) {
    Environment& env = Environment::shared();
    env.seedRandom(42);
    double first[8];
    for (double& d : first) d = env.random();
    env.seedRandom(42);
    for (double d : first) EXPECT_EQ(env.random(), d);
    for (int i = 0; i < 10000; ++i) {
        const double d = env.random();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(Environment, LoginAndHostNamesCanBePinned) {
    Environment& env = Environment::shared();
    const std::string login = env.loginName();
    const std::string host = env.hostName();
    env.pinLoginName("ada");
    env.pinHostName("engine.local");
    EXPECT_EQ(env.loginName(), "ada");
    EXPECT_EQ(env.hostName(), "engine.local");
    env.unpinLoginName();
    env.unpinHostName();
    EXPECT_EQ(env.loginName(), login);
    EXPECT_EQ(env.hostName(), host);
}

TEST(Environment, BeepDoesNothingUntilAHandlerIsSet) {
    Environment& env = Environment::shared();
    env.beep();
    int beeps = 0;
    // The handler refers to a local counter and must be cleared before the test returns.
    env.setBeepHandler([&] { ++beeps; });
    env.beep();
    env.beep();
    env.setBeepHandler(nullptr);
    env.beep();
    EXPECT_EQ(beeps, 2);
}

}  // namespace vorn
