/*
 * Checks the two lookups from an error code to its text, the short tag and the long message: first
 * chosen pairs, then the tags of the whole code range, then codes beyond it.
 */
#include "formula/FormulaErrorCode.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace vorn {

TEST(FormulaErrorCode, TagsAndMessagesOfTheTable) {
    const struct {
        int code;
        const char* tag;
        const char* message;
    } cases[] = {
        {kErrNone, "!NO", "No Error"},
        {kErrInput, "!INPT", "Bad Input"},
        {kErrCircular, "!CIRC", "Circular reference"},
        {kErrDivideByZero, "!/0", "Divide by zero"},
        {kErrNA, "!NA", "!NA"},
        {kErrNestedSame, "!IH1", "Too many nested SAME()/@SAME() functions"},
        {kErrMacroBrace, "!MCR}", "Macro command: not closing }"},
        {kErrRefOverflow, "!RFOV", "Reference Overflow"},
        {kErrSlashCommand, "!MACRO", "Vorn does not support this slash command"},
        {kErrSyntax, "!SYNTX", "Syntax/Parsing error"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(errorString(c.code), c.tag) << c.code;
        EXPECT_STREQ(longErrorString(c.code), c.message) << c.code;
    }
    std::set<std::string> tags;
    // The insert fails on a repeated tag; eval cases name an error by its tag alone, so two codes
    // sharing one could not be told apart. The "!" test also rejects the fallback text, which
    // begins with "B".
    for (int code = 0; code < kFormulaErrorCount; ++code) {
        EXPECT_EQ(errorString(code)[0], '!') << code;
        EXPECT_TRUE(tags.insert(errorString(code)).second) << code;
    }
}

TEST(FormulaErrorCode, CodesOutsideTheTableAreBadErrors) {
    // Negative codes matter as much as large ones, since a signed upper bound check alone would
    // let them through.
    for (int code : {29, -1, 1000, INT_MIN, INT_MAX}) {
        EXPECT_STREQ(errorString(code), "Bad Error!") << code;
        EXPECT_STREQ(longErrorString(code), "Bad Error!") << code;
    }
}

}  // namespace vorn
