/*
 * Checks the conversion between zero-based column numbers and their letters in both directions,
 * including the limits of the sheet and of the caller's buffer. One table of pairs drives the
 * writers and the reader, so they must agree with each other.
 */
#include "engine/CellAddress.h"
#include "engine/ColumnLetters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace vorn {

namespace {

// Pairs sit where the letter count changes: ZZ is 701 and AAA is 702.
const struct {
    unsigned column;
    const char* letters;
} kColumns[] = {
    {0, "A"},           {25, "Z"},           {26, "AA"},          {701, "ZZ"},
    {702, "AAA"},       {18277, "ZZZ"},      {18278, "AAAA"},     {35853, "AZZZ"},
    {321272405, "ZZZZZZ"}, {321272406, "AAAAAAA"}, {static_cast<unsigned>(maxCoord), "CLIQILL"},
};

} // namespace

// Letters count from A = 1 to Z = 26 with no zero digit, and 1 is taken off at the end: AA is 1 *
// 26 + 1 - 1 = 26.
TEST(ColumnLetters, WritesAndReadsBijectiveBase26) {
    for (const auto& c : kColumns) {
        EXPECT_EQ(colCellStr(c.column), c.letters) << c.column;
        char buf[kColumnTextSize];
        EXPECT_EQ(colCellStr(c.column, buf, sizeof buf), static_cast<int>(std::strlen(c.letters)));
        EXPECT_STREQ(buf, c.letters);
        EXPECT_EQ(ltoi(c.letters, static_cast<int>(std::strlen(c.letters))), c.column) << c.letters;
    }
}

TEST(ColumnLetters, LettersBeyondTheSheetAreNoColumn) {
    EXPECT_EQ(ltoi("CLIQILM", 7), kNoColumn);   // maxCoord + 1
    EXPECT_EQ(ltoi("ZZZZZZZ", 7), kNoColumn);   // would need 33 bits
    EXPECT_EQ(ltoi("AAAAAAAA", 8), kNoColumn);  // more letters than any column has
    EXPECT_EQ(ltoi("a", 1), kNoColumn);         // callers pass upper case only
    EXPECT_EQ(ltoi("A1", 2), kNoColumn);
    EXPECT_EQ(ltoi("A", 0), kNoColumn);
    EXPECT_EQ(ltoi(nullptr, 1), kNoColumn);
}

TEST(ColumnLetters, BufferWriterTruncatesLikeSnprintf) {
    char buf[3] = {'x', 'x', 'x'};
    // AAAA needs four letters, but three bytes hold two and the terminator; the result is the full
    // length, so callers can detect the cut.
    EXPECT_EQ(colCellStr(18278, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "AA");
    EXPECT_EQ(colCellStr(0, nullptr, 0), 1);
    // Any 32-bit column fits the buffer size the header promises.
    char big[kColumnTextSize];
    EXPECT_EQ(colCellStr(UINT_MAX, big, sizeof big), 7);
    EXPECT_EQ(std::strlen(big), 7u);
}

TEST(ColumnLetters, StringFormReplacesContents) {
    std::string s = "previous text";
    colCellNSStr(702, s);
    EXPECT_EQ(s, "AAA");
}

}  // namespace vorn
