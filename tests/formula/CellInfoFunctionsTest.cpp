// CELL( attributes that depend on a cell's format, its column and its sheet,
// which case files cannot set up, and references that lookups give on
// another sheet's store.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

namespace {

// A text that is no address is reported by name, but the test goes on with the address as it
// stands.
CellAddress at(const char* text) {
    CellAddress a;
    EXPECT_GT(isCellNum(text, a, 0), 0) << text;
    return a;
}

// Each test gets a fresh sheet, set up in the constructor and freed in the destructor. cells
// refers to the sheet's own store, so changes to either are seen by the formulas.
struct CellInfoTest : ::testing::Test {
    Sheet sheet;
    Cells& cells = sheet.cells;

    CellInfoTest() { sheet.init(); }
    ~CellInfoTest() override { sheet.free(); }

    void enter(const char* address, const char* text) {
        cells.setCellString(at(address), text, 0, nullptr, nullptr, 0);
    }
    // The value of a formula entered into Z99, as text: a string itself, a
    // number in %g, an error as its tag.
    std::string eval(const std::string& formula) {
        // Each call overwrites Z99, so a formula is evaluated against the sheet as it is now, and
        // tests must keep their own data out of that cell.
        enter("Z99", formula.c_str());
        const ACell* cell = cells.findCell(at("Z99"));
        if (!cell) return "(no cell)";
        const Value& v = cell->value();
        if (v.type == kValueString) return v.string ? v.string : "";
        if (v.type == kValueError) return v.error ? errorString(v.error) : "empty";
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v.number);
        return buffer;
    }
    void giveFormat(const char* address, int displayFormat, unsigned precision) {
        // The cell must exist before its format can be read, since the result of findCell is used
        // unchecked. The format is copied, changed and set back whole.
        enter(address, "1");
        Format f = cells.findCell(at(address))->getFormat();
        f.displayFormat = displayFormat;
        f.otherInfo.setPrecision(precision);
        cells.setCellToFormat(at(address), f);
    }
};

}  // namespace

TEST_F(CellInfoTest, FormatGivesTheDisplayFormatsLetterAndPrecision) {
    // Precision shows only after some letters: code 2 with 2 gives "F2", while code 0 with 4 gives
    // just "G". The digit in "D1" to "D9" belongs to the code, as the precision there is 0. Codes
    // 20 and 5 give an empty text.
    const struct {
        int code;
        unsigned precision;
        const char* want;
    } cases[] = {
        {0, 4, "G"},   {2, 2, "F2"},  {3, 0, ",0"},  {9, 1, "P1"},  {11, 15, "S15"}, {31, 2, "C2"},
        {15, 0, "D1"}, {16, 0, "D2"}, {17, 0, "D3"}, {36, 0, "D4"}, {24, 0, "D5"},   {33, 0, "D6"},
        {22, 0, "D7"}, {34, 0, "D8"}, {35, 0, "D9"}, {28, 0, "T"},  {37, 0, "+"},    {38, 0, "H"},
        {20, 3, ""},   {5, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        giveFormat("B2", c.code, c.precision);
        EXPECT_EQ(eval("=CELL(\"FORMAT\",B2)"), c.want);
    }
}

TEST_F(CellInfoTest, PrefixFollowsTheAlignmentOfATextCell) {
    enter("A1", "text");
    EXPECT_EQ(eval("=CELL(\"PREFIX\",A1)"), "'");
    cells.setCellToAlignment(at("A1"), kAlignRight);
    EXPECT_EQ(eval("=CELL(\"PREFIX\",A1)"), "\"");
    cells.setCellToAlignment(at("A1"), kAlignCenter);
    EXPECT_EQ(eval("=CELL(\"PREFIX\",A1)"), "^");
    cells.setCellToAlignment(at("A1"), kAlignGeneral);
    EXPECT_EQ(eval("=CELL(\"PREFIX\",A1)"), "'");
    // A number has no prefix, whatever its alignment.
    enter("A2", "5");
    cells.setCellToAlignment(at("A2"), kAlignCenter);
    EXPECT_EQ(eval("=CELL(\"PREFIX\",A2)"), "");
}

TEST_F(CellInfoTest, ProtectIsZeroOnlyForUnprotectedCells) {
    enter("A1", "1");
    EXPECT_EQ(eval("=CELL(\"PROTECT\",A1)"), "1");
    cells.setCellToMode(at("A1"), kModeUnprotected);
    EXPECT_EQ(eval("=CELL(\"PROTECT\",A1)"), "0");
    // Any mode would do to show the way back: protection follows the current mode and is not
    // remembered.
    cells.setCellToMode(at("A1"), kModeNumber);
    EXPECT_EQ(eval("=CELL(\"PROTECT\",A1)"), "1");
}

TEST_F(CellInfoTest, WidthIsTheColumnWidthInPageUnits) {
    const int standard = cells.columnSizes().sizeOf(0);
    EXPECT_EQ(eval("=CELL(\"WIDTH\",A1)"), std::to_string(standard / 10));
    // Column 2 is C. The division drops the remainder: 99 / 10 gives 9, and a hidden column counts
    // as 0.
    cells.columnSizes().setSizeOf(2, 99);
    EXPECT_EQ(eval("=CELL(\"WIDTH\",C7)"), "9");
    cells.columnSizes().hide(2, 1);
    EXPECT_EQ(eval("=CELL(\"WIDTH\",C7)"), "0");
    // A page unit of 0 would divide by zero.
    cells.pageSetup().pageWord1 = 0;
    EXPECT_EQ(eval("=CELL(\"WIDTH\",A1)"), "!ERR");
}

TEST_F(CellInfoTest, FileNameIsTheLastPartOfTheSheetsName) {
    sheet.name = "/home/ann/books/plan.vorn";
    EXPECT_EQ(eval("=FILENAME"), "plan.vorn");
    EXPECT_EQ(eval("=@FILENAME"), "plan.vorn");
    EXPECT_EQ(eval("=CELL(\"FILENAME\",A1)"), "plan.vorn");
    sheet.name = "plain";
    EXPECT_EQ(eval("=FILENAME"), "plain");
    // Nothing follows the last "/", so the name is empty and does not fall back to "with".
    sheet.name = "/ends/with/";
    EXPECT_EQ(eval("=FILENAME"), "");
}

TEST_F(CellInfoTest, CellPointerReadsTheSheetsCurrentCell) {
    sheet.currentCell = at("D12");
    EXPECT_EQ(eval("=CELLPOINTER(\"ADDRESS\")"), "$D$12");
    // Columns count from 1 here, so D is 4.
    EXPECT_EQ(eval("=CELLPOINTER(\"COL\")"), "4");
    enter("D12", "hello");
    EXPECT_EQ(eval("=CELLPOINTER(\"CONTENTS\")"), "hello");
    EXPECT_EQ(eval("=CELLPOINTER(\"RANGE\")"), "hello");
}

// A lookup on a table of another store gives an address on that store, and
// whoever reads it reads that store.
TEST(LookupStores, ResultsKeepTheStoreOfTheirTable) {
    Cells own, other;
    own.init();
    other.init();
    other.setCellString(at("A1"), "10", 0, nullptr, nullptr, 0);
    other.setCellString(at("B1"), "elsewhere", 0, nullptr, nullptr, 0);
    // A decoy in the same place: reading the wrong store would give "here" instead of "elsewhere".
    own.setCellString(at("B1"), "here", 0, nullptr, nullptr, 0);

    Stack stack;
    stack.init();
    stack.setStore(&own);
    // Takes the result off the stack, checks that it is still an address on the other store, and
    // only then reads through it. The stack's own store is own, so the address must carry its
    // store along.
    auto result = [&]() {
        OperandValue top, v;
        stack.pop(top);
        EXPECT_EQ(top.type, kValueAddress);
        EXPECT_EQ(top.myCells, &other);
        int err = 0;
        top.getValueInit(v, err);
        return std::string(v.type == kValueString && v.string ? v.string : "?");
    };

    // Operands go on in the order key, table, column offset. The offset counts from 0 at the key
    // column, so 1 means column B.
    stack.pushNumber(10);
    stack.pushRange(at("A1"), at("B5"), &other);
    stack.pushNumber(1);
    stack.doVlookupFunc();
    EXPECT_EQ(result(), "elsewhere");

    stack.pushRange(at("A1"), at("B5"), &other);
    stack.pushNumber(0);
    stack.pushNumber(1);
    stack.doIndexFunc(63);
    EXPECT_EQ(result(), "elsewhere");

    stack.pushAddress(at("A1"), &other);
    stack.pushNumber(0);
    stack.pushNumber(1);
    // The operands 0 and 1 are the same as for code 63, but there the last one moved the column to
    // B, while with 102 it picks row 1.
    stack.doIndexFunc(102);
    // Three operands went in and one result is left, so nothing stays behind from this call or the
    // ones before.
    EXPECT_EQ(stack.top, 1);
    OperandValue index;
    // Popped by hand because row 1 of the other store is empty, so there is no text for result()
    // to compare.
    stack.pop(index);
    EXPECT_EQ(index.myCells, &other);
    EXPECT_EQ(rowOfAddress(index.c1), 1u);

    stack.free();
    own.free();
    other.free();
}

}  // namespace vorn
