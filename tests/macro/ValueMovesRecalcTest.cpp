// Commands that move or change values without an entry to follow, from the
// menus and from macros: with automatic recalculation, a formula that reads
// the cells they change shows its new value at once.
#include "MacroTestSupport.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "engine/ACell.h"

#include <functional>
#include <string>

namespace vorn {

namespace {

// put() enters a text as a user would, so a leading "=" makes a formula. shown() reads the value
// stored in the cell, which is what lets a stale result be seen.
struct ValueMovesRecalcTest : MacroFixture {
    void put(const char* where, const char* text) { sheet.setCellString(text, at(where), 1, nullptr, nullptr, 1, 0); }
    // The value the formula holds now, as the sheet shows it: read without
    // evaluating it again.
    double shown(const char* where) {
        const ACell* cell = sheet.cells.findCell(at(where));
        return cell ? cell->valueNumber() : -1;
    }
};

}  // namespace

// B1 is A1*100+SUM(A1:A5), so it shows both which value stands in A1 and what the column adds up
// to. It starts as 3*100+6 = 306, and no case expects 306, so a formula left alone fails in each
// of them. Sorting gives 1*100+6 = 106, and adding A3 to A1 gives 5*100+8 = 508.
TEST_F(ValueMovesRecalcTest, AFormulaReadingChangedCellsIsWorkedOutAgain) {
    const struct {
        const char* name;
        std::function<void(ValueMovesRecalcTest&)> command;
        double expected;  // B1 afterwards
    } cases[] = {
        {"sort", [](ValueMovesRecalcTest& t) { t.sheet.sortRange(at("A1"), at("A3"), 1, 0, 0, -1, 0, -1, 0, 0); },
         106},
        {"paste value",
         [](ValueMovesRecalcTest& t) {
             // The paste is given no source, so the copy has to come first.
             copyRange(t.sheet, at("A3"), at("A3"));
             pasteValueRange(t.sheet, at("A1"), at("A1"));
         },
         205},
        {"paste add",
         [](ValueMovesRecalcTest& t) {
             copyRange(t.sheet, at("A3"), at("A3"));
             pasteAddRange(t.sheet, at("A1"), at("A1"), kPasteAdd);
         },
         508},
        {"smart fill",
         [](ValueMovesRecalcTest& t) {
             // A1 keeps its value 3 but becomes a formula; the fill brings 3 to A2 as well, and
             // the column adds up to 8.
             t.put("A1", "=3");
             t.sheet.fillSmartToRange(at("A1"), at("A1"), at("A2"), 0);
         },
         308},
        {"MOVE(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("MOVE(A3, A9)"), 0); }, 304},
        {"COPY(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("COPY(A2, A4)"), 0); }, 307},
        {"COPYVAL(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("COPYVAL(A3, A1)"), 0); }, 205},
        {"SORT(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("SORT(A1:A3, 0, 1, 0, 0)"), 0); }, 106},
        {"CLEAR(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("CLEAR(A2)"), 0); }, 305},
        {"CLRDATA(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("CLRDATA(A2)"), 0); }, 305},
        {"CLRNUM(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("CLRNUM(A2)"), 0); }, 305},
        {"FORMTOVAL(",
         [](ValueMovesRecalcTest& t) {
             // A4 adds another 3 to the sum, and turning its formula into a value must keep that:
             // 300+9 = 309.
             t.put("A4", "=A1");
             EXPECT_EQ(t.runText("FORMTOVAL(A4)"), 0);
         },
         309},
        {"NUMTOSTR(", [](ValueMovesRecalcTest& t) { EXPECT_EQ(t.runText("NUMTOSTR(A2)"), 0); }, 305},
    };
    sheet.setAutorecalc(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole sheet, since cases also write outside A1:A3, such as A4 and A9, and A4
        // would count in the next sum.
        sheet.clearRange(at("A1"), makeAddress(maxCoord, maxCoord), 0);
        put("A1", "3");
        put("A2", "1");
        put("A3", "2");
        put("B1", "=A1*100+SUM(A1:A5)");
        // Makes sure the starting value is there, so that a change seen afterwards comes from the
        // command.
        ASSERT_EQ(shown("B1"), 306);
        c.command(*this);
        EXPECT_EQ(shown("B1"), c.expected);
    }
}

}  // namespace vorn
