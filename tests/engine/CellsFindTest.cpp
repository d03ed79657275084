// The Find panel's search over a range of existing cells.
#include "SheetTestSupport.h"

#include "engine/Cells.h"

#include <string>

namespace vorn {
namespace {

struct FindCase {
    const char* text;
    const char* from;   // range start
    const char* to;     // range end
    const char* start;  // starting cell
    CellSearch how;
    const char* expected;  // "" for nothing found
};

std::string text(CellAddress at) {
    std::string out;
    adToStr(at, out);
    return out;
}

CellSearch search(bool values, bool numbers, bool input, bool ignoreCase = true, bool down = false,
                  bool forward = true) {
    CellSearch how;
    how.values = values;
    how.numbers = numbers;
    how.input = input;
    how.ignoreCase = ignoreCase;
    how.downColumns = down;
    how.forward = forward;
    return how;
}

struct CellsFindTest : SheetFixture {
    CellsFindTest() {
        put("A1", "5");
        sheet.cells.setCellToStringValue(ref("B1"), "5");
        put("A2", "apple pie");
        put("C2", "Apple");
        put("B3", "=A1+1");
    }

    std::string found(const FindCase& c) {
        const CellAddress at = sheet.cells.find(c.text, ref(c.from), ref(c.to), ref(c.start), c.how);
        return at.isNone() ? std::string() : text(at);
    }
};

TEST_F(CellsFindTest, FindsTheNextMatchInSearchOrder) {
    const FindCase cases[] = {
        // A number is found only by a number search, a string only by values.
        {"5", "A1", "C3", "A3", search(false, true, false), "A1"},
        {"5", "A1", "C3", "A3", search(true, false, false), "B1"},
        {"5", "A1", "C3", "A1", search(true, true, false), "B1"},
        // Case, and the start examined last.
        {"apple", "A1", "C3", "A1", search(true, false, false), "A2"},
        {"apple", "A1", "C3", "A2", search(true, false, false), "C2"},
        {"apple", "A1", "C3", "A2", search(true, false, false, false), "A2"},
        // Down the columns, and backwards (wrapping to the end).
        {"apple", "A1", "C3", "A1", search(true, false, false, true, true), "A2"},
        {"apple", "A1", "C3", "A2", search(true, false, false, true, true), "C2"},
        {"apple", "A1", "C3", "A1", search(true, false, false, true, false, false), "C2"},
        {"apple", "A1", "C3", "C2", search(true, false, false, true, true, false), "A2"},
        // Input text of formulas.
        {"A1+", "A1", "C3", "A1", search(false, false, true), "B3"},
        {"zzz", "A1", "C3", "A1", search(true, true, true), ""},
        // A range reaching past the sheet is cut to it.
        {"apple", "A1", "C100000", "A2", search(true, false, false), "C2"},
        // A start outside the range comes into it (C3 here).
        {"5", "A1", "C3", "H40", search(false, true, false), "A1"},
        {"5", "B1", "C3", "A1", search(true, true, false), "B1"},
        // A range wholly past the sheet's rows is empty.
        {"5", "A500", "C600", "A500", search(true, true, true), ""},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(found(c), c.expected) << c.text << " in " << c.from << ":" << c.to << " from " << c.start;
}

TEST_F(CellsFindTest, WholeSheetSearchOfAWideSheetVisitsOnlyItsCells) {
    // Billions of positions: stepping through them would not end in time.
    sheet.setMaxNumberOfRows(maxCoord);
    sheet.setMaxNumberOfColumns(maxCoord);
    put("A1000000", "needle");
    const CellAddress whole = makeAddress(maxCoord, maxCoord);
    EXPECT_EQ(text(sheet.cells.find("needle", ref("A1"), whole, ref("Z9"), search(true, false, false))),
              "A1000000");
    EXPECT_TRUE(sheet.cells.find("nothing", ref("A1"), whole, ref("Z9"), search(true, true, true)).isNone());
}

TEST_F(CellsFindTest, WrapFlagOfACellAndOfAnEmptyPosition) {
    sheet.setRangeToWrap(ref("A1"), ref("A1"), 1, 0);
    EXPECT_EQ(sheet.cells.getWrap(ref("A1")), 1);
    EXPECT_EQ(sheet.cells.getWrap(ref("A2")), 0);
    EXPECT_EQ(sheet.cells.getWrap(ref("D9")), 0);
}

}  // namespace
}  // namespace vorn
