/*
 * Checks how formulas follow a renamed sheet or workbook, first on plain text and then on an Input
 * that holds a text together with its compiled program. The text rewrite gives no result when no
 * prefix matches. The Input has to keep text and program in step: a rewrite that compiles replaces
 * both, and one that does not leaves both as they were. Compiling the expected text separately
 * gives the bytes to compare with.
 */
#include "formula/Input.h"
#include "formula/Relink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

namespace {

struct RelinkCase {
    const char* text;
    const char* oldName;
    const char* newName;
    const char* expected;  // null: left unchanged
};

class RelinkTextTest : public ::testing::TestWithParam<RelinkCase> {};

// A null expected text means that no result at all may come back, which is different from getting
// the same text again.
TEST_P(RelinkTextTest, RewritesOnlyNamesBeforeAReference) {
    const RelinkCase& c = GetParam();
    const std::optional<std::string> result = relinkedFormulaText(c.text, c.oldName, c.newName);
    if (!c.expected) {
        // The message is evaluated only when the check fails, which is when result holds a text,
        // so *result is not read while empty.
        EXPECT_FALSE(result.has_value()) << *result;
    } else {
        // Has to be an ASSERT: the next line reads *result.
        ASSERT_TRUE(result.has_value()) << c.text;
        EXPECT_EQ(*result, c.expected);
    }
}

// In the case with doubled quotes the old name stands inside a longer constant, where a plain
// search would find it; the rewrite must know where each constant begins and ends. An empty old
// name, in the last case, must match nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelinkTextTest,
    ::testing::Values(
        // Sheet prefixes, with either separator, every one in the formula.
        RelinkCase{"\"Sheet 2\"!A1", "\"Sheet 2\"", "\"Data\"", "\"Data\"!A1"},
        RelinkCase{"\"Sheet 2\"!A1+\"Sheet 2\"::B2*2", "\"Sheet 2\"", "\"Data\"", "\"Data\"!A1+\"Data\"::B2*2"},
        RelinkCase{"SUM(\"Sheet 2\"!A1..B4)", "\"Sheet 2\"", "\"Data\"", "SUM(\"Data\"!A1..B4)"},
        // A string constant that is not a prefix, and one that only holds
        // the name, stay as they are.
        RelinkCase{"\"Sheet 2\"&\"x\"", "\"Sheet 2\"", "\"Data\"", nullptr},
        RelinkCase{"\"Sheet 2\"&\"Sheet 2\"!A1", "\"Sheet 2\"", "\"Data\"", "\"Sheet 2\"&\"Data\"!A1"},
        RelinkCase{"\"say \"\"Sheet 2\"\"!\"", "\"Sheet 2\"", "\"Data\"", nullptr},
        // Another sheet whose name contains the old one.
        RelinkCase{"\"My Sheet 2\"!A1", "\"Sheet 2\"", "\"Data\"", nullptr},
        // The plain name never matches a quoted reference.
        RelinkCase{"\"Sheet 2\"!A1", "Sheet 2", "Data", nullptr},
        // Workbook prefixes: before a quoted sheet name and its separator.
        RelinkCase{"[/a/old.vorn]\"Sheet 1\"!A1*2", "[/a/old.vorn]", "[/b/new.vorn]", "[/b/new.vorn]\"Sheet 1\"!A1*2"},
        RelinkCase{"[/a/old.vorn]\"Sheet 1\"&\"x\"", "[/a/old.vorn]", "[/b/new.vorn]", nullptr},
        RelinkCase{"[/a/old.vorn]\"Sheet 1!A1", "[/a/old.vorn]", "[/b/new.vorn]", nullptr},
        RelinkCase{"[/a/old.vorn.bak]\"Sheet 1\"!A1", "[/a/old.vorn]", "[/b/new.vorn]", nullptr},
        RelinkCase{"A1+1", "\"Sheet 2\"", "\"Data\"", nullptr}, RelinkCase{"\"S\"!A1", "", "\"Data\"", nullptr}));

TEST(QuotedSheetName, ReadsBackAsTheSameName) {
    EXPECT_EQ(quotedSheetName("Sheet 2"), "\"Sheet 2\"");
    // Without the C++ escapes, the name a"b\c becomes "a""b\\c": both the quote and the backslash
    // are doubled.
    EXPECT_EQ(quotedSheetName("a\"b\\c"), "\"a\"\"b\\\\c\"");
    EXPECT_EQ(bracketedBookName("/x/y.vorn"), "[/x/y.vorn]");
}

// Pairs init with free, so the Input is released even when a failed ASSERT leaves the test early.
struct HeldInput {
    Input in;
    HeldInput() { in.init(nullptr); }
    ~HeldInput() { in.free(); }
    Input* operator->() { return &in; }
};

// Returns a copy, so the bytes can still be compared after the Input has compiled again or is
// gone. Without a program the result is empty.
std::vector<std::uint8_t> programBytes(Input& in) {
    if (!in.hasProgram()) return {};
    return {in.rpnStack, in.rpnStack + in.formulaLen()};
}

// The program a text compiles to on its own.
std::vector<std::uint8_t> compiled(const char* text) {
    HeldInput h;
    h->setString(text);
    EXPECT_EQ(h->parseRpn(nullptr, nullptr), 1) << text;
    return programBytes(h.in);
}

TEST(InputRelink, RewritesTheTextAndCompilesItAgain) {
    HeldInput h;
    h->setString("=\"Sheet 2\"!A1*2");
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    EXPECT_EQ(h->updateIfLinked(quotedSheetName("Sheet 2").c_str(), quotedSheetName("Data").c_str()), 1);
    EXPECT_STREQ(h->getString(), "=\"Data\"!A1*2");
    // Equal bytes show that the stored program was replaced along with the text and does not still
    // name the old sheet.
    EXPECT_EQ(programBytes(h.in), compiled("=\"Data\"!A1*2"));
    // Nothing to rewrite: the text and the program stay.
    const std::vector<std::uint8_t> program = programBytes(h.in);
    // A return of 0 means nothing was changed.
    EXPECT_EQ(h->updateIfLinked("\"Other\"", "\"X\""), 0);
    EXPECT_STREQ(h->getString(), "=\"Data\"!A1*2");
    EXPECT_EQ(programBytes(h.in), program);
}

// Pins both sides of the limit: 65479 characters are accepted, one more is refused.
TEST(FormulasCanNameSheet, UpToTheLongestNameAReferenceCompilesWith) {
    EXPECT_TRUE(formulasCanNameSheet("Sheet 2"));
    EXPECT_TRUE(formulasCanNameSheet(std::string(65479, 'n')));
    EXPECT_FALSE(formulasCanNameSheet(std::string(65480, 'n')));
}

TEST(InputRelink, ANameWithAQuoteReadsBack) {
    HeldInput h;
    h->setString("=\"Old\"!A1");
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    // The name Q"1 goes in as "Q""1". If its quote were not doubled, the name would end after Q
    // and the new text would not compile as a reference.
    EXPECT_EQ(h->updateIfLinked("\"Old\"", quotedSheetName("Q\"1").c_str()), 1);
    EXPECT_STREQ(h->getString(), "=\"Q\"\"1\"!A1");
    EXPECT_TRUE(h->hasProgram());
}

TEST(InputRelink, ARewriteThatWouldNotCompileKeepsTheFormula) {
    HeldInput h;
    h->setString("=\"Old\"!A1");
    ASSERT_EQ(h->parseRpn(nullptr, nullptr), 1);
    // The new name opens a quote and never closes it, so the rewritten formula would be an
    // unfinished string.
    EXPECT_EQ(h->updateIfLinked("\"Old\"", "\"broken"), 0);
    EXPECT_STREQ(h->getString(), "=\"Old\"!A1");
    EXPECT_TRUE(h->hasProgram());
}

}  // namespace

}  // namespace vorn
