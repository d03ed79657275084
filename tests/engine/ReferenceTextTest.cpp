/*
 * Pins down the reading and writing of cell and range texts with tables of expected results.
 * Readers return the number of bytes they consumed, or 0 for a refusal, and most tables are run
 * through both the terminated and the bounded form, which must agree. Writers return the full
 * length of the text even when the buffer is too short for it. Rows are written from 1 and stored
 * from 0 unless a test asks for rows as written.
 */
#include "engine/ReferenceText.h"

#include "tests/engine/AddressTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace vorn {

namespace {

constexpr std::uint32_t kMax = static_cast<std::uint32_t>(maxCoord);

// A copy of the text with nothing after it, so that AddressSanitizer catches
// a bounded reader that looks past the end.
struct ExactText {
    explicit ExactText(std::string_view s) : bytes(new char[s.size() + 1]), size(s.size()) {
        s.copy(bytes.get(), s.size());
    }
    // The view points into this object's bytes, so the ExactText must be kept in a variable while
    // the view is in use.
    std::string_view view() const { return {bytes.get(), size}; }
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

// The length is what the reader consumes, not the length of the text: "A1+B1" expects 2. With
// length 0 the address is not compared.
struct CellCase {
    const char* text;
    int length;  // 0: not a cell
    CellAddress address;
};

// Runs a cell reader on the terminated and the bounded form of the text and
// checks that both give the expected answer.
template <class TerminatedReader, class BoundedReader, std::size_t N>
void expectCells(const CellCase (&cases)[N], int rowsAsWritten, TerminatedReader terminated, BoundedReader bounded) {
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from none makes an address stored in spite of a refusal visible in the last
        // check of the loop.
        CellAddress got = CellAddress::none();
        EXPECT_EQ(terminated(c.text, got, rowsAsWritten), c.length);
        if (c.length > 0) {
            EXPECT_EQ(got, c.address);
        }

        const ExactText exact(c.text);
        CellAddress gotBounded = CellAddress::none();
        EXPECT_EQ(bounded(exact.view(), gotBounded, rowsAsWritten), c.length);
        if (c.length > 0) {
            EXPECT_EQ(gotBounded, c.address);
        }
        if (c.length == 0) {
            EXPECT_TRUE(got.isNone() && gotBounded.isNone()) << "set on failure";
        }
    }
}

// The readers are overloaded for both text forms, so their bare names cannot be passed as template
// arguments. Each of these wrappers settles on one form.
int cellNum(const char* t, CellAddress& a, int r) { return isCellNum(t, a, r); }
int cellNumView(std::string_view t, CellAddress& a, int r) { return isCellNum(t, a, r); }
int cellForRange(const char* t, CellAddress& a, int r) { return isCellNumForRange(t, a, r); }
int cellForRangeView(std::string_view t, CellAddress& a, int r) { return isCellNumForRange(t, a, r); }

} // namespace

TEST(ReadCell, AcceptsEveryCellTheSheetHolds) {
    // Column letters count in base 26 with digits 1 to 26, less one for the zero-based index.
    // ABCDE is 456976 + 2 * 17576 + 3 * 676 + 4 * 26 + 5 = 494265, hence column 494264. Dollar
    // signs count towards the length: "$cliqill$1073741824" takes 1 + 7 + 1 + 10 = 19.
    const CellCase cases[] = {
        {"A1", 2, cellAt(0, 0)},
        {"a1", 2, cellAt(0, 0)},
        {"$b$3", 4, cellAt(2, 1, kBothAbs)},
        {"$B7", 3, cellAt(6, 1, kColAbs)},
        {"B$7", 3, cellAt(6, 1, kRowAbs)},
        {"ZZZ1", 4, cellAt(0, 18277)},
        {"AZZZ1", 5, cellAt(0, 35853)},
        {"BAAA1", 5, cellAt(0, 35854)},
        {"ABCDE1", 6, cellAt(0, 494264)},
        {"A123456", 7, cellAt(123455, 0)},
        {"A01", 3, cellAt(0, 0)},
        {"A0000000001", 11, cellAt(0, 0)},  // ten digits
        {"CLIQILL1", 8, cellAt(0, kMax)},
        {"A1073741824", 11, cellAt(kMax, 0)},
        {"$cliqill$1073741824", 19, cellAt(kMax, kMax, kBothAbs)},
        // What follows a cell that cannot continue a name.
        {"A1 ", 2, cellAt(0, 0)},
        {"A1+B1", 2, cellAt(0, 0)},
        {"A1.5", 2, cellAt(0, 0)},
        {"A1:B2", 2, cellAt(0, 0)},
        {"A1\xC3\xA9", 2, cellAt(0, 0)},
    };
    expectCells(cases, 0, cellNum, cellNumView);
}

TEST(ReadCell, RefusesWhatIsNoCell) {
    // The limit on digits concerns the run as written, not its value: ten digits with leading
    // zeros are still read as row 1, while eleven are refused. CLIQILM is one column past the
    // last.
    const CellCase cases[] = {
        {"", 0, {}},         {"$", 0, {}},         {"A", 0, {}},        {"1", 0, {}},
        {"$1", 0, {}},       {"A$", 0, {}},        {"$$A1", 0, {}},     {"A$$1", 0, {}},
        {" A1", 0, {}},      {"A0", 0, {}},        {"A00", 0, {}},
        // A name follows.
        {"A1B", 0, {}},      {"A1b", 0, {}},       {"A1_", 0, {}},      {"A1$", 0, {}},
        {"A1?", 0, {}},      {"A1\\", 0, {}},
        // Beyond the sheet, or runs too long to be a cell.
        {"CLIQILM1", 0, {}},
        {"AAAAAAAA1", 0, {}},
        {"A1073741825", 0, {}},
        {"A4294967297", 0, {}},  // would wrap a 32-bit row to 0
        {"A00000000001", 0, {}}, // eleven digits
        {"A99999999999999999999999999999", 0, {}},
        {"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ1", 0, {}},
    };
    expectCells(cases, 0, cellNum, cellNumView);
}

TEST(ReadCell, RowsAsWrittenTakeTheNumberAsTheRow) {
    // The number is stored unchanged, so B7 means row 7 instead of 6 and zero becomes a legal row.
    // The largest number accepted is therefore one lower than in the usual form.
    const CellCase cases[] = {
        {"A0", 2, cellAt(0, 0)},
        {"B7", 2, cellAt(7, 1)},
        {"A1073741823", 11, cellAt(kMax, 0)},
        {"A1073741824", 0, {}},
    };
    expectCells(cases, 1, cellNum, cellNumView);
}

TEST(ReadCell, FirstCornerOfARangeOnlyRefusesAnUnderscore) {
    // Letters, dollar signs, question marks and backslashes after the digits refuse a plain cell
    // but not a corner. The limits on the row and on the number of letters stay the same.
    const CellCase cases[] = {
        {"A1B", 2, cellAt(0, 0)},
        {"A1$", 2, cellAt(0, 0)},
        {"A1?", 2, cellAt(0, 0)},
        {"A1\\", 2, cellAt(0, 0)},
        {"A1_", 0, {}},
        {"A0", 0, {}},
        {"AAAAAAAA1", 0, {}},
    };
    expectCells(cases, 0, cellForRange, cellForRangeView);
}

TEST(ReadCell, NullTextIsNoCell) {
    CellAddress a;
    // The cast selects the overload for terminated text, the form in which a null pointer can be
    // passed.
    EXPECT_EQ(isCellNum(static_cast<const char*>(nullptr), a, 0), 0);
    EXPECT_EQ(isCellNumForRange(static_cast<const char*>(nullptr), a, 0), 0);
}

TEST(ReadRange, ReadsEverySeparator) {
    // Blanks and tabs may stand before the separator but not after it. The second corner follows
    // the strict cell rule, so "A1:B2C" is refused, whereas "A1:B2+C3" ends after 5 bytes. Lengths
    // are in bytes: with the three-byte ellipsis the range takes 2 + 3 + 2 = 7.
    const struct {
        const char* text;
        int length;  // 0: no range
        CellAddress first, second;
    } cases[] = {
        {"A1:B2", 5, cellAt(0, 0), cellAt(1, 1)},
        {"A1.B2", 5, cellAt(0, 0), cellAt(1, 1)},
        {"A1..B2", 6, cellAt(0, 0), cellAt(1, 1)},
        {"A1...B2", 7, cellAt(0, 0), cellAt(1, 1)},
        {"A1 :B2", 6, cellAt(0, 0), cellAt(1, 1)},
        {"A1 \t :B2", 8, cellAt(0, 0), cellAt(1, 1)},
        {"A1\xE2\x80\xA6"
         "B2",
         7, cellAt(0, 0), cellAt(1, 1)},
        {"$a$1:c10", 8, cellAt(0, 0, kBothAbs), cellAt(9, 2)},
        {"B5:A1", 5, cellAt(4, 1), cellAt(0, 0)},  // not sorted
        {"A1:B2+C3", 5, cellAt(0, 0), cellAt(1, 1)},
        {"$CLIQILL$1073741824:A1", 22, cellAt(kMax, kMax, kBothAbs), cellAt(0, 0)},
        {"A1: B2", 0, {}, {}},
        {"A1:B2C", 0, {}, {}},
        {"A1_:B2", 0, {}, {}},
        {"A1....B2", 0, {}, {}},
        {"A1:", 0, {}, {}},
        {"A1", 0, {}, {}},
        {"A1;B2", 0, {}, {}},
        {"A1:B0", 0, {}, {}},
        {"A1\xBC"
         "B2",
         0, {}, {}},  // the old 8-bit ellipsis is no UTF-8 character
        {"A1\xE2\x80", 0, {}, {}},
        {"A1\xE2\x80\xA5"
         "B2",
         0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CellAddress first = CellAddress::none(), second = CellAddress::none();
        EXPECT_EQ(isRange(c.text, first, second, 0), c.length);
        const ExactText exact(c.text);
        CellAddress firstB = CellAddress::none(), secondB = CellAddress::none();
        EXPECT_EQ(isRange(exact.view(), firstB, secondB, 0), c.length);
        if (c.length > 0) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
            EXPECT_EQ(firstB, c.first);
            EXPECT_EQ(secondB, c.second);
        } else {
            // A range whose first corner reads well but whose second does not must not leave the
            // first one behind.
            EXPECT_TRUE(first.isNone() && second.isNone() && firstB.isNone() && secondB.isNone());
        }
    }
}

TEST(ValidAddress, ReadsARangeOrElseACell) {
    // A range is tried first and a single cell second, which fills both addresses. In "A1: B2" the
    // blank after the colon spoils the range, so the answer is A1 twice; in "A1.5" the dot is
    // followed by no cell, with the same outcome.
    const struct {
        std::string text;
        int result;
        CellAddress first, second;
    } cases[] = {
        {"a1:b2", 1, cellAt(0, 0), cellAt(1, 1)},
        {"$B$5", 1, cellAt(4, 1, kBothAbs), cellAt(4, 1, kBothAbs)},
        {"A1 and more", 1, cellAt(0, 0), cellAt(0, 0)},
        {"A1.5", 1, cellAt(0, 0), cellAt(0, 0)},
        {"A1: B2", 1, cellAt(0, 0), cellAt(0, 0)},
        {"A1B", 0, CellAddress::none(), CellAddress::none()},
        {"", 0, CellAddress::none(), CellAddress::none()},
        {" A1", 0, CellAddress::none(), CellAddress::none()},
        // The limit counts characters, not bytes.
        {"A1" + std::string(888, ' '), 1, cellAt(0, 0), cellAt(0, 0)},
        {"A1" + std::string(889, ' '), 0, CellAddress::none(), CellAddress::none()},
        {"A1 " + [] { std::string s; for (int i = 0; i < 296; ++i) s += "\xE2\x80\xA6"; return s; }(),
         1, cellAt(0, 0), cellAt(0, 0)},
    };
    // The limit is 890 characters: "A1" with 888 blanks just fits and one more blank is refused.
    // The text with ellipses has 3 + 296 = 299 characters but 3 + 888 = 891 bytes, so it would
    // fail if bytes were counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        // Starting from a real address proves that a refusal sets both results to none, where the
        // cell and range readers are only expected to leave none in place.
        CellAddress first = cellAt(7, 7), second = cellAt(7, 7);
        EXPECT_EQ(isValidAddress(c.text.c_str(), first, second, 0), c.result);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        const ExactText exact(c.text);
        CellAddress firstB = cellAt(7, 7), secondB = cellAt(7, 7);
        EXPECT_EQ(isValidAddress(exact.view(), firstB, secondB, 0), c.result);
        EXPECT_EQ(firstB, c.first);
        EXPECT_EQ(secondB, c.second);
    }
    CellAddress first, second;
    EXPECT_EQ(isValidAddress(static_cast<const char*>(nullptr), first, second, 0), 0);
    EXPECT_TRUE(first.isNone() && second.isNone());
}

TEST(PassBlanks, SkipsBlanksAndTabsOnly) {
    const char* text = " \t A1";
    // Blank, tab and blank are skipped, which leaves the pointer at the A.
    EXPECT_EQ(passW(text), text + 3);
    const char* newline = "\nA1";
    EXPECT_EQ(passW(newline), newline);
    EXPECT_EQ(passW(nullptr), nullptr);
}

TEST(WriteAddress, WritesAbsolutePartsAndNoCell) {
    const struct {
        CellAddress address;
        const char* text;
    } cases[] = {
        {cellAt(0, 0), "A1"},
        {cellAt(0, 0, kColAbs), "$A1"},
        {cellAt(0, 0, kRowAbs), "A$1"},
        {cellAt(0, 0, kBothAbs), "$A$1"},
        {cellAt(9, 702), "AAA10"},
        {cellAt(kMax, kMax, kBothAbs), "$CLIQILL$1073741824"},
        {CellAddress::none(), "NULL AD"},
    };
    for (const auto& c : cases) {
        char buf[kAddressTextSize];
        EXPECT_EQ(adToStr(c.address, buf, sizeof buf), static_cast<int>(std::string_view(c.text).size()));
        EXPECT_STREQ(buf, c.text);
        // Old content shows that the writer replaces the string instead of appending to it.
        std::string s = "old";
        adToStr(c.address, s);
        EXPECT_EQ(s, c.text);
    }
    // The longest address text fills the buffer size exactly.
    EXPECT_EQ(adToStr(cellAt(kMax, kMax, kBothAbs), nullptr, 0) + 1, static_cast<int>(kAddressTextSize));
}

TEST(WriteAddress, ShortBufferIsTruncatedAndTerminated) {
    char buf[4] = {'x', 'x', 'x', 'x'};
    // The result is the length of the whole text "$A$10", as with snprintf, so a caller detects
    // truncation when it is not less than the buffer size. Here three characters and the NUL fill
    // the four bytes.
    EXPECT_EQ(adToStr(cellAt(9, 0, kBothAbs), buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "$A$");
    char one[1] = {'x'};
    // A buffer of one byte has room for the terminator alone, yet the length of "A1:B2" is still
    // returned.
    EXPECT_EQ(rangeToStr(cellAt(0, 0), cellAt(1, 1), one, sizeof one), 5);
    EXPECT_EQ(one[0], '\0');
}

TEST(WriteRange, JoinsTheTwoAddressTexts) {
    char buf[kRangeTextSize];
    EXPECT_EQ(rangeToStr(cellAt(0, 0), cellAt(1, 1, kBothAbs), buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "A1:$B$2");
    std::string s;
    // A missing address inside a range is written out like any other part, so the result is text
    // to look at and not a range that can be read back.
    rangeToStr(CellAddress::none(), cellAt(0, 0), s);
    EXPECT_EQ(s, "NULL AD:A1");
    const CellAddress far = cellAt(kMax, kMax, kBothAbs);
    // Two longest addresses and the colon make 19 + 1 + 19 = 39 characters, and the terminator
    // fills the buffer exactly.
    EXPECT_EQ(rangeToStr(far, far, buf, sizeof buf) + 1, static_cast<int>(kRangeTextSize));
    EXPECT_STREQ(buf, "$CLIQILL$1073741824:$CLIQILL$1073741824");
}

}  // namespace vorn
