/*
 * Collects logged lines in a replacement sink and checks their formatting, the dropped trailing
 * newline and the internal error prefix.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

TEST(Log, LinesGoToTheSinkInternalErrorsAreMarked) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so the previous one must return before the test ends.
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    vornLog("No Input Record!!!!");
    vornLog("%d cells, %s", 3, "done");
    vornLogText("trailing newline\n");
    vornInternalError("row %d out of order", 7);
    setLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"No Input Record!!!!", "3 cells, done", "trailing newline",
                                               "internal error: row 7 out of order"}));
}

}  // namespace vorn
