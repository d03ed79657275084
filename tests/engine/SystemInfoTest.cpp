/*
 * Checks that the engine's login name and beep go through the shared Environment, where a test can
 * pin the name, count the beeps and undo both.
 */
#include "engine/SystemInfo.h"
#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

TEST(SystemInfo, LoginNameAndBeepComeFromTheEnvironment) {
    Environment& env = Environment::shared();
    env.pinLoginName("grace");
    EXPECT_STREQ(userName(), "grace");
    env.unpinLoginName();
    EXPECT_EQ(std::string(userName()), env.loginName());

    int beeps = 0;
    env.setBeepHandler([&] { ++beeps; });
    doBeep();
    env.setBeepHandler(nullptr);
    doBeep();
    EXPECT_EQ(beeps, 1);
}

}  // namespace vorn
