/*
 * Checks that cell addresses and ranges are read correctly out of UTF-16 and UTF-8 text and
 * written back as text. The two table tests run every row through a reader and compare how much
 * was taken and which cells came out. Expected addresses count rows and columns from zero, so
 * "$b$3" is row 2, column 1.
 */
#include "engine/ReferenceTextUnicode.h"

#include "tests/engine/AddressTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

// The last row and column index: row number 1073741824 and column CLIQILL both map to it, so
// 1073741825 and CLIQILM must be refused.
constexpr std::uint32_t kMax = static_cast<std::uint32_t>(maxCoord);

} // namespace

// A letter or an ellipsis right after the address merely ends it, so "A1B" gives 2, but an
// underscore there refuses the whole text, so "A1_" gives 0.
TEST(UnicharCell, ReadsWithTheEndTestOfARangeCorner) {
    const struct {
        std::u16string text;
        int length;
        CellAddress address;
    } cases[] = {
        {u"A1", 2, cellAt(0, 0)},
        {u"$b$3", 4, cellAt(2, 1, kBothAbs)},
        {u"A1B", 2, cellAt(0, 0)},
        {u"A1\u2026B2", 2, cellAt(0, 0)},
        {u"$CLIQILL$1073741824", 19, cellAt(kMax, kMax, kBothAbs)},
        {u"A1_", 0, {}},
        {u"A0", 0, {}},
        {u"A1073741825", 0, {}},
        {u"CLIQILM1", 0, {}},
        {u"\uFF211", 0, {}},  // a full-width letter is no column letter
        {u"A\uFF11", 0, {}},  // nor a full-width digit a row digit
        {u"\u0141" u"1", 0, {}},  // its low byte is "A"
        {u"", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.length));
        CellAddress got = CellAddress::none();
        EXPECT_EQ(isUnicharCellAd(c.text.c_str(), got, 0), c.length);
        // The bounded form on a copy with nothing after it.
        auto exact = std::make_unique<char16_t[]>(c.text.size() + 1);
        c.text.copy(exact.get(), c.text.size());
        CellAddress gotBounded = CellAddress::none();
        EXPECT_EQ(isUnicharCellAd(std::u16string_view(exact.get(), c.text.size()), gotBounded, 0), c.length);
        if (c.length > 0) {
            EXPECT_EQ(got, c.address);
            EXPECT_EQ(gotBounded, c.address);
        }
    }
    CellAddress a;
    EXPECT_EQ(isUnicharCellAd(static_cast<const char16_t*>(nullptr), a, 0), 0);
    // With a last argument of 1 row numbers start at 0, so the "A0" refused in the table above
    // reads as the first row.
    EXPECT_EQ(isUnicharCellAd(u"A0", a, 1), 2);
    EXPECT_EQ(a, cellAt(0, 0));
}

TEST(UnicharCell, PassesTabsAndSpaceSeparators) {
    const char16_t* text = u"\t \u00A0\u2003\u3000A1";
    // Tab, space, U+00A0, U+2003 and U+3000 are one unit each, so the result points at the "A".
    EXPECT_EQ(passUniW(text), text + 5);
    const char16_t* zeroWidth = u"\u200BA1";  // not a space separator
    EXPECT_EQ(passUniW(zeroWidth), zeroWidth);
    const char16_t* newline = u"\nA1";
    EXPECT_EQ(passUniW(newline), newline);
    EXPECT_EQ(passUniW(nullptr), nullptr);
}

// Once the first cell is read, three or more remaining characters must form a separator and a
// second cell, or nothing is found: "A1   " fails, while "A1  " still gives A1 alone.
TEST(StringRange, FindsTheCellsOfAReference) {
    const CellAddress none = CellAddress::none();
    const struct {
        std::string text;
        // Both count bytes: an ellipsis takes three, so A1, ellipsis, B2 has length 7. The
        // location is where the first cell starts, past blanks and any book or sheet prefix.
        std::size_t location, length;  // location kTextNotFound: not found
        CellAddress first, second;
    } cases[] = {
        {"A1:B2", 0, 5, cellAt(0, 0), cellAt(1, 1)},
        {" \tA1..B2", 2, 6, cellAt(0, 0), cellAt(1, 1)},
        {"A1 :B2", 0, 6, cellAt(0, 0), cellAt(1, 1)},
        {"A1\xE2\x80\xA6"
         "B2",
         0, 7, cellAt(0, 0), cellAt(1, 1)},
        {"\"Sheet 1\"!A1:B2", 10, 5, cellAt(0, 0), cellAt(1, 1)},
        {"\"S\"::$A$1", 5, 4, cellAt(0, 0, kBothAbs), none},
        {"[/tmp/my book.vorn]\"S\xC3\xA9\"!a1...c3", 25, 7, cellAt(0, 0), cellAt(2, 2)},
        {"[book]B2", 6, 2, cellAt(1, 1), none},
        {"A1", 0, 2, cellAt(0, 0), none},
        // Fewer than three characters after the first cell: that cell alone.
        {"A1:B", 0, 2, cellAt(0, 0), none},
        {"A1B2", 0, 2, cellAt(0, 0), none},
        {"A1  ", 0, 2, cellAt(0, 0), none},
        {"A1\xE2\x80\xA6", 0, 2, cellAt(0, 0), none},  // one character, three bytes
        {"A1\xE2\x80\xA6" "B", 0, 2, cellAt(0, 0), none},
        // Not found.
        {"A1   ", kTextNotFound, 0, none, none},
        {"A1: B2", kTextNotFound, 0, none, none},
        {"A1xyz", kTextNotFound, 0, none, none},
        {"A1:B2_", kTextNotFound, 0, none, none},
        {"A1:B0", kTextNotFound, 0, none, none},
        {"A1_", kTextNotFound, 0, none, none},
        {"", kTextNotFound, 0, none, none},
        {" \t ", kTextNotFound, 0, none, none},
        {"Sheet!A1", kTextNotFound, 0, none, none},
        {"\"S\"A1", kTextNotFound, 0, none, none},
        {"\"S\":A1", kTextNotFound, 0, none, none},
        {"\"S!A1", kTextNotFound, 0, none, none},
        {"[book\"S\"!A1", kTextNotFound, 0, none, none},
        {"\"S\"!", kTextNotFound, 0, none, none},
        {std::string("A1\0:B2", 6), kTextNotFound, 0, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto exact = std::make_unique<char[]>(c.text.size() + 1);
        c.text.copy(exact.get(), c.text.size());
        // Starting from a real address shows that the reader itself resets both outputs to none
        // when nothing is found, and the second one for a single cell.
        CellAddress first = cellAt(7, 7), second = cellAt(7, 7);
        const TextRange r = isNSStringRange(std::string_view(exact.get(), c.text.size()), first, second);
        EXPECT_EQ(r.location, c.location);
        if (c.location != kTextNotFound) {
            EXPECT_EQ(r.length, c.length);
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

TEST(StringWriters, WriteTheSameTextAsTheBufferWriters) {
    // Row 6 is written as 7, and only the part flagged absolute gets a dollar sign.
    EXPECT_EQ(adToNSStr(cellAt(6, 1, kColAbs)), "$B7");
    EXPECT_EQ(adToNSStr(CellAddress::none()), "NULL AD");
    EXPECT_EQ(rangeToNSStr(cellAt(0, 0), cellAt(9, 2, kRowAbs)), "A1:C$10");
}

}  // namespace vorn
