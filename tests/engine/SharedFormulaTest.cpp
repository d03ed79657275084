// Cells that hold the same formula share its text and compiled program; a
// change to one of them reaches no other.

#include "SheetTestSupport.h"
#include "engine/ACell.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

namespace {

struct SharedFormulaTest : SheetFixture {
    std::string text(const char* at) { return sheet.getCellString(ref(at)); }
    const std::uint8_t* program(const char* at) { return cell(at)->program(); }
    const char* typed(const char* at) { return cell(at)->typedText(); }
};

}  // namespace

TEST_F(SharedFormulaTest, EqualFormulasShareTextAndProgramEvenAfterARun) {
    put("A1", "5");
    put("B1", "=A1*2");
    sheet.doRecalc();  // the run notes in the program whether A1 was found
    put("B2", "=A1*2");
    put("B3", "=A1*2");
    put("B4", "=A1*3");
    EXPECT_EQ(program("B2"), program("B1"));
    EXPECT_EQ(program("B3"), program("B1"));
    EXPECT_EQ(typed("B3"), typed("B1"));
    EXPECT_NE(program("B4"), program("B1"));
    sheet.doRecalc();
    for (const char* at : {"B1", "B2", "B3"}) EXPECT_EQ(number(at), 10) << at;
    EXPECT_EQ(number("B4"), 15);
}

TEST_F(SharedFormulaTest, MovingTheReferencesOfOneLeavesTheOthersAsTheyWere) {
    put("A1", "5");
    put("A2", "7");
    for (const char* at : {"B1", "B2", "B3"}) put(at, "=A1*2");
    const std::uint8_t* shared = program("B1");
    cell("B2")->inputOffsetBy(1, 0, CellAddress::none(), CellAddress::none(), 0, 0);
    EXPECT_EQ(text("B2"), "=A2*2");
    EXPECT_NE(program("B2"), shared);
    EXPECT_EQ(program("B1"), shared);
    EXPECT_EQ(program("B3"), shared);
    for (const char* at : {"B1", "B3"}) EXPECT_EQ(text(at), "=A1*2") << at;
    sheet.doRecalc();
    EXPECT_EQ(number("B1"), 10);
    EXPECT_EQ(number("B2"), 14);
    EXPECT_EQ(number("B3"), 10);

    // A move that changes nothing keeps the program shared.
    put("C1", "=1+1");
    put("C2", "=1+1");
    cell("C2")->inputOffsetBy(3, 2, CellAddress::none(), CellAddress::none(), 0, 0);
    EXPECT_EQ(program("C2"), program("C1"));
    EXPECT_EQ(text("C2"), "=1+1");
}

TEST_F(SharedFormulaTest, CopiesOutliveTheirSourceAndEditsOfEither) {
    put("A1", "4");
    put("B1", "=A1+1");
    ACell copy;
    copy.init(ref("D1"));
    copy.copyFrom(cell("B1"));
    EXPECT_EQ(copy.program(), program("B1"));
    // Re-entering, then clearing the source leaves the copy whole.
    put("B1", "=A1+2");
    EXPECT_STREQ(copy.typedText(), "=A1+1");
    sheet.cells.deleteCell(ref("B1"));
    EXPECT_STREQ(copy.inputText(), "=A1+1");
    copy.executeRpn(&sheet.cells, 1);
    EXPECT_EQ(copy.valueNumber(), 5);
    copy.free();
}

}  // namespace vorn
