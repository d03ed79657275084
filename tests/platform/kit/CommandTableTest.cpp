/*
 * Checks the table of command names and the way sendCommand passes a name along a chain of
 * responders until one performs it. A name must be in the table before any responder is asked, and
 * a known name that nobody performs is logged. Recorder stands for a link of the chain and shows
 * what it was offered.
 */
#include "platform/kit/CommandTable.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Performs just the names given to it, but notes every offer, refused ones included, so a test can
// see how far a command went.
class Recorder : public CommandResponder {
public:
    explicit Recorder(std::vector<std::string> takes) : takes_(std::move(takes)) {}
    bool performCommand(const std::string& name, QObject*) override {
        offered.push_back(name);
        return std::find(takes_.begin(), takes_.end(), name) != takes_.end();
    }
    std::vector<std::string> offered;

private:
    std::vector<std::string> takes_;
};

TEST(CommandTableTest, TheTableIsSortedAndKnowsItsNamesExactly) {
    const auto names = commandNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // In a sorted list equal names stand side by side, so this rules out duplicates.
    EXPECT_TRUE(std::adjacent_find(names.begin(), names.end()) == names.end());
    for (const char* name : {"copy:", "paste:", "undo:", "save:", "selectAll:"}) EXPECT_TRUE(isCommandName(name)) << name;
    for (const char* name : {"", "copy", "Copy:", "copy: ", "rm -rf:"}) EXPECT_FALSE(isCommandName(name)) << name;
}

TEST(CommandTableTest, ACommandGoesAlongTheChainToTheFirstThatPerformsIt) {
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    Recorder window({"copy:"});
    Recorder application({"terminate:"});
    // The empty link in the middle must be skipped, or terminate: would never reach application.
    const std::array<CommandResponder*, 3> chain{&window, nullptr, &application};

    EXPECT_TRUE(sendCommand(chain, "copy:", nullptr));
    EXPECT_TRUE(application.offered.empty());
    EXPECT_TRUE(sendCommand(chain, "terminate:", nullptr));
    EXPECT_EQ(application.offered, std::vector<std::string>{"terminate:"});

    // Nobody performs it: reported, not performed.
    EXPECT_FALSE(sendCommand(chain, "redo:", nullptr));
    // Exactly one line also shows that the two commands performed above logged nothing.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("redo:"), std::string::npos);

    // A name outside the table reaches nobody.
    window.offered.clear();
    application.offered.clear();
    EXPECT_FALSE(sendCommand(chain, "eraseDisk:", nullptr));
    EXPECT_TRUE(window.offered.empty());
    EXPECT_TRUE(application.offered.empty());
    // The sink refers to logged, so it is taken out before that goes away.
    setLogSink({});
}

}  // namespace

}  // namespace vorn
