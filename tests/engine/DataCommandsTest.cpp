// Smart fill, autosum, sort and the value transfer of a sheet's store.
#include "SheetTestSupport.h"
#include "StepAnswers.h"

#include "engine/SmartFillSteps.h"
#include "engine/pFont.h"
#include "formula/NameTables.h"

#include <set>
#include <string>
#include <vector>

namespace vorn {

namespace {

struct DataCommands : SheetFixture {
    StepAnswers answers;

    DataCommands() { sheet.setAutorecalc(0); }

    std::string input(const char* at) {
        ACell* c = cell(at);
        const char* text = c ? c->input().getString() : nullptr;
        return c ? (text ? text : "") : "(none)";
    }
    std::string text(const char* at) {
        ACell* c = cell(at);
        return c && c->getValueString() ? c->getValueString() : "(none)";
    }
};

}  // namespace

TEST_F(DataCommands, SmartFillWritesNextOrSameFormulas) {
    put("A1", "1");
    EXPECT_TRUE(sheet.fillSmartToRange(ref("A1"), ref("A1"), ref("A5"), 0));
    EXPECT_EQ(input("A1"), "1");
    EXPECT_EQ(input("A2"), "=NEXT(A1, 0, 1.000000)");
    EXPECT_EQ(input("A5"), "=NEXT(A4, 0, 1.000000)");
    EXPECT_TRUE(cell("A5")->hasFormula());
    EXPECT_EQ(answers.numberQuestions, 1);

    put("C1", "=B9");
    sheet.fillSmartToRange(ref("C1"), ref("C1"), ref("E1"), 0);
    EXPECT_EQ(input("D1"), "=SAME($C$1)");
    EXPECT_EQ(input("E1"), "=SAME($C$1)");
    EXPECT_EQ(answers.numberQuestions, 1);

    // A date asks the date panel, and its step goes into the formulas.
    answers.dateOp = kNextWeeks;
    answers.dateAmount = 2;
    put("J1", "1/2/2020");
    ASSERT_EQ(cell("J1")->getValueType(), kValueDate);
    sheet.fillSmartToRange(ref("J1"), ref("J1"), ref("J2"), 0);
    EXPECT_EQ(input("J2"), "=NEXT(J1, 2, 2.000000)");
    EXPECT_EQ(answers.dateQuestions, 1);

    put("G1", "Mon");
    sheet.fillSmartToRange(ref("G1"), ref("G1"), ref("G3"), 0);
    EXPECT_EQ(input("G2"), "=NEXT(G1,0,1.0)");
    EXPECT_EQ(input("G3"), "=NEXT(G2,0,1.0)");
    EXPECT_EQ(answers.numberQuestions, 1);
}

TEST_F(DataCommands, SmartFillFindsEachCellsPredecessor) {
    // A source outside the range: the first row continues from the left.
    put("A1", "5");
    sheet.fillSmartToRange(ref("A1"), ref("B1"), ref("B3"), 0);
    EXPECT_EQ(input("B1"), "=NEXT(A1, 0, 1.000000)");
    EXPECT_EQ(input("B2"), "=NEXT(B1, 0, 1.000000)");
    // A range that starts at A1 with its source elsewhere leaves A1 empty,
    // and old cells of the range go.
    put("A1", "old");
    put("H5", "7");
    sheet.fillSmartToRange(ref("H5"), ref("A1"), ref("A2"), 0);
    EXPECT_EQ(cell("A1"), nullptr);
    EXPECT_EQ(input("A2"), "=NEXT(A1, 0, 1.000000)");
    // In column A below row 1 there is no cell to the left: the first row
    // continues from above.
    put("A7", "3");
    sheet.fillSmartToRange(ref("A7"), ref("A8"), ref("B8"), 0);
    EXPECT_EQ(input("A8"), "=NEXT(A7, 0, 1.000000)");
    EXPECT_EQ(input("B8"), "=NEXT(A8, 0, 1.000000)");
}

TEST_F(DataCommands, SmartFillWritesTheStepThePanelGave) {
    const struct {
        double amount;
        const char* formula;
    } cases[] = {
        {1.0, "=NEXT(A1, 1, 2.500000)"},
        {0.0000001, "=NEXT(A1, 1, 1e-07)"},
        {0.1, "=NEXT(A1, 1, 0.100000)"},
        {1.0 / 3.0, "=NEXT(A1, 1, 0.3333333333333333)"},
    };
    put("A1", "2");
    answers.numberOp = kNextMultiply;
    for (const auto& c : cases) {
        answers.numberAmount = c.amount == 1.0 ? 2.5 : c.amount;
        sheet.fillSmartToRange(ref("A1"), ref("A1"), ref("A2"), 0);
        EXPECT_EQ(input("A2"), c.formula);
        EXPECT_TRUE(cell("A2")->hasFormula()) << c.formula;
    }
    EXPECT_EQ(smartFillIncrementText(-2.0), "-2.000000");
}

TEST_F(DataCommands, ACancelledStepPanelChangesNothing) {
    put("A1", "1");
    put("A2", "keep");
    put("B1", "2");
    answers.cancel = true;
    for (int mode : {0, 1, 2}) {
        EXPECT_FALSE(sheet.fillSmartToRange(ref("A1"), ref("A1"), ref("B3"), mode)) << mode;
        EXPECT_EQ(input("A2"), "keep");
        EXPECT_EQ(cell("B2"), nullptr);
    }
}

TEST_F(DataCommands, FillByColumnsOrRowsAsksEachPanelOnce) {
    put("A1", "1");
    put("B1", "10");
    put("C1", "=A1");
    answers.numberAmount = 5;
    sheet.fillSmartToRange(ref("A1"), ref("A1"), ref("C3"), 1);
    EXPECT_EQ(answers.numberQuestions, 1);
    EXPECT_EQ(input("A3"), "=NEXT(A2, 0, 5.000000)");
    EXPECT_EQ(input("B2"), "=NEXT(B1, 0, 5.000000)");
    EXPECT_EQ(input("C3"), "=SAME($C$1)");

    put("E1", "1");
    put("E2", "7");
    sheet.fillSmartToRange(ref("E1"), ref("E1"), ref("G2"), 2);
    EXPECT_EQ(answers.numberQuestions, 2);
    EXPECT_EQ(input("G1"), "=NEXT(F1, 0, 5.000000)");
    EXPECT_EQ(input("F2"), "=NEXT(E2, 0, 5.000000)");
}

TEST_F(DataCommands, SmartFillOverWholeColumnsStopsAtTheSheetsRows) {
    sheet.setMaxNumberOfRows(40);
    put("A1", "1");
    sheet.fillSmartToRange(ref("A1"), ref("A1"), makeAddress(maxCoord, 0), 0);
    EXPECT_EQ(input("A40"), "=NEXT(A39, 0, 1.000000)");
    EXPECT_EQ(sheet.cells.cellCount(), 40u);
}

TEST_F(DataCommands, AutosumFillsTheLastRowOrColumn) {
    // A tie goes to the last column.
    put("A1", "1");
    put("B2", "2");
    sheet.autosumRange(ref("A1"), ref("C4"), 0);
    EXPECT_EQ(input("C1"), "=SUM(A1:B1)");
    EXPECT_EQ(input("C4"), "=SUM(A4:B4)");
    EXPECT_EQ(cell("A5"), nullptr);

    // More room in the last row: totals there, cells in it left alone.
    put("E1", "1");
    put("F1", "1");
    put("F2", "1");
    put("F3", "3");
    put("E3", "9");
    sheet.autosumRange(ref("E1"), ref("F3"), 6);
    EXPECT_EQ(input("E3"), "9");
    EXPECT_EQ(input("F3"), "3");
    // Ties at 1/3 free in the last column and 0/2 in the last row: the
    // last column, and its cells are filled only where empty.
    EXPECT_EQ(cell("F1")->hasFormula(), false);

    // One column: the end cell gets the total even when it holds a number.
    put("H5", "100");
    sheet.autosumRange(ref("H1"), ref("H5"), 0);
    EXPECT_EQ(input("H5"), "=SUM(H1:H4)");
    // One row: the end cell, over the row before it.
    sheet.autosumRange(ref("J1"), ref("M1"), 2);
    EXPECT_EQ(input("M1"), "=MAX(J1:L1)");
    // Each kind has its pattern; a single cell and an unknown kind do nothing.
    const char* patterns[] = {"SUM", "MIN", "MAX", "AVE", "STDDEV", "VAR", "COUNT"};
    for (int kind = 0; kind < 7; ++kind) {
        sheet.autosumRange(ref("O1"), ref("O3"), kind);
        EXPECT_EQ(input("O3"), std::string("=") + patterns[kind] + "(O1:O2)");
    }
    sheet.autosumRange(ref("Q1"), ref("Q1"), 0);
    sheet.autosumRange(ref("Q1"), ref("Q3"), 7);
    EXPECT_EQ(cell("Q1"), nullptr);
    EXPECT_EQ(cell("Q3"), nullptr);
}

TEST_F(DataCommands, AutosumOverWholeColumnsStopsAtTheSheetsRows) {
    sheet.setMaxNumberOfRows(40);
    put("A1", "1");
    put("A2", "2");
    sheet.autosumRange(makeAddress(0, 0), makeAddress(maxCoord, 0), 0);
    EXPECT_EQ(input("A40"), "=SUM(A1:A39)");
    EXPECT_EQ(sheet.cells.cellCount(), 3u);
}

TEST_F(DataCommands, AutosumComparesFreeShares) {
    // 3 rows x 2 columns: the last column has 1 of 3 positions free, the
    // last row 1 of 2. In whole numbers both shares are 0, a tie that
    // would pick the column; in real numbers the row has more room.
    put("B1", "1");
    put("B2", "2");
    put("A3", "1");
    sheet.autosumRange(ref("A1"), ref("B3"), 0);
    EXPECT_EQ(input("B3"), "=SUM(B1:B2)");
    EXPECT_EQ(input("B2"), "2");
    EXPECT_EQ(input("A3"), "1");
}

namespace {

struct Sorting : DataCommands {
    // Column A the keys, column B the row's own mark.
    void rows(const std::vector<const char*>& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string row = std::to_string(i + 1);
            if (keys[i]) put(("A" + row).c_str(), keys[i]);
            put(("B" + row).c_str(), ("r" + row).c_str());
        }
    }
    std::string marks(int n) {
        std::string out;
        for (int i = 1; i <= n; ++i) out += text(("B" + std::to_string(i)).c_str()) + " ";
        return out;
    }
};

}  // namespace

TEST_F(Sorting, RowsFollowTheirKeys) {
    const struct {
        std::vector<const char*> keys;
        int order;
        const char* marks;
    } cases[] = {
        {{"3", "1", nullptr, "2"}, 0, "r2 r4 r1 r3 "},
        // Empty key cells last ascending, first descending.
        {{"3", "1", nullptr, "2"}, 1, "r3 r1 r4 r2 "},
        // Equal keys keep their order, either way.
        {{"b", "a", "B", "a"}, 0, "r2 r4 r1 r3 "},
        {{"b", "a", "B", "a"}, 1, "r1 r3 r2 r4 "},
        // A text counts as 0 against a number.
        {{"5", "x", "-1"}, 0, "r3 r2 r1 "},
    };
    for (const auto& c : cases) {
        sheet.cells.deleteRange(ref("A1"), ref("B9"));
        rows(c.keys);
        const int n = static_cast<int>(c.keys.size());
        sheet.sortRange(ref("A1"), ref(("B" + std::to_string(n)).c_str()), 1, 0, c.order, -1, 0, -1, 0, 0);
        EXPECT_EQ(marks(n), c.marks) << c.marks;
    }
}

TEST_F(Sorting, LaterKeysBreakTiesAndTitlesStay) {
    put("A1", "Name");
    put("B1", "Age");
    put("A2", "Bo");
    put("B2", "30");
    put("A3", "Al");
    put("B3", "40");
    put("A4", "Bo");
    put("B4", "20");
    put("C4", "=B4*2");
    sheet.sortRange(ref("A1"), ref("C4"), 1, 0, 0, 1, 0, -1, 0, 1);
    EXPECT_EQ(text("A1"), "Name");
    EXPECT_EQ(text("A2"), "Al");
    EXPECT_EQ(number("B3"), 20);
    EXPECT_EQ(number("B4"), 30);
    // A formula moves with its row and reads the same row.
    EXPECT_EQ(input("C3"), "=B3*2");
    EXPECT_EQ(cell("C4"), nullptr);

    // Columns by a key row; dates sort as the numbers they are.
    sheet.cells.deleteRange(ref("A1"), ref("C9"));
    put("A1", "3");
    put("B1", "1/2/2020");
    put("C1", "1/1/2020");
    put("A2", "a");
    put("B2", "b");
    put("C2", "c");
    sheet.sortRange(ref("A1"), ref("C2"), 0, 0, 0, -1, 0, -1, 0, 0);
    EXPECT_EQ(text("A2"), "a");
    EXPECT_EQ(text("B2"), "c");
    EXPECT_EQ(text("C2"), "b");
}

TEST_F(Sorting, CellsBesideTheRangeStayAndEmptyRowsFillUp) {
    put("A1", "2");
    put("B1", "r1");
    put("A3", "1");
    put("B3", "r3");
    put("C1", "beside1");
    put("C2", "beside2");
    sheet.sortRange(ref("A1"), ref("B3"), 1, 0, 0, -1, 0, -1, 0, 0);
    EXPECT_EQ(marks(3), "r3 r1 (none) ");
    EXPECT_EQ(number("A2"), 2);
    EXPECT_EQ(text("C1"), "beside1");
    EXPECT_EQ(text("C2"), "beside2");
    EXPECT_EQ(cell("A3"), nullptr);
    // The rows stay in column order with their neighbours.
    const _rowHeader* second = sheet.cells.findRow(1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->cells.size(), 3u);
    EXPECT_EQ(second->lowestColumn(), 0);
    EXPECT_EQ(second->highestColumn(), 2);
}

TEST_F(Sorting, KeysOutsideTheRange) {
    rows({"2", "1"});
    // key1 outside: nothing at all.
    for (int key : {-1, 2, 99}) {
        sheet.sortRange(ref("A1"), ref("B2"), 1, key, 0, -1, 0, -1, 0, 0);
        EXPECT_EQ(marks(2), "r1 r2 ");
    }
    // key2 and key3 outside: no keys.
    sheet.sortRange(ref("A1"), ref("B2"), 1, 0, 0, 5, 0, 77, 1, 0);
    EXPECT_EQ(marks(2), "r2 r1 ");
}

TEST_F(Sorting, WholeColumnsSortTheSheetsRowsOnly) {
    sheet.setMaxNumberOfRows(50);
    rows({"3", "1", "2"});
    sheet.sortRange(makeAddress(0, 0), makeAddress(maxCoord, 1), 1, 0, 0, -1, 0, -1, 0, 0);
    EXPECT_EQ(marks(3), "r2 r3 r1 ");
}

TEST_F(DataCommands, CompareCellsOrdersMissingKeysLast) {
    put("A1", "1");
    put("A2", "2");
    ACell* one = cell("A1");
    ACell* two = cell("A2");
    EXPECT_EQ(Cells::_compCells(one, two, 0), -1);
    EXPECT_EQ(Cells::_compCells(one, two, 1), 1);
    EXPECT_EQ(Cells::_compCells(one, nullptr, 0), -1);
    EXPECT_EQ(Cells::_compCells(one, nullptr, 1), 1);
    EXPECT_EQ(Cells::_compCells(nullptr, one, 0), 1);
    EXPECT_EQ(Cells::_compCells(nullptr, nullptr, 1), 0);
}

TEST_F(DataCommands, EveryCellTakesTheFontStyle) {
    put("A1", "a");
    put("A2", "b");
    put("A3", "c");
    sheet.cells.setCellToAlignment(ref("A3"), 2);
    sheet.cells.setAllCellsToFontStyle(kFontStyleBold);
    for (const char* at : {"A1", "A2", "A3"})
        EXPECT_EQ(cell(at)->getFormat().getFont(sheet.cells.fonts())->getName(), "Helvetica-Bold") << at;
    EXPECT_EQ(cell("A1")->format, cell("A2")->format);
    EXPECT_EQ(cell("A3")->getFormat().otherInfo.alignment(), 2u);
    // The entries are styled where they stand, so the default entry the
    // unformatted cells share is bold too.
    EXPECT_EQ(sheet.cells.defaultFormat().getFont(sheet.cells.fonts())->getName(), "Helvetica-Bold");
}

TEST_F(DataCommands, ValuesTravelWithTheirFullAddresses) {
    put("A1", "text");
    put("B1", "2.5");
    put("C1", "=1/0");
    const CellAddress far = makeAddress(70000, 66000);
    sheet.cells.newCell(far)->setNumber(9);
    std::vector<CellValueRecord> records = sheet.cells.getValues(makeAddress(0, 0), far);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, kCellValueString);
    EXPECT_EQ(records[0].string, "text");
    EXPECT_EQ(records[1].kind, kCellValueNumber);
    EXPECT_EQ(records[1].number, 2.5);
    EXPECT_EQ(records[2].kind, kCellValueOther);
    EXPECT_NE(records[2].error, 0);
    EXPECT_EQ(records[3].row, 70000);
    EXPECT_EQ(records[3].column, 66000);

    CellValueRecord missing;
    sheet.cells.getValue(ref("Z9"), missing);
    EXPECT_EQ(missing.kind, kCellValueOther);
    EXPECT_EQ(missing.row, -1);

    // Put back one row lower: only records inside the range count, and
    // errors change nothing.
    for (auto& r : records) r.row += 1;
    EXPECT_EQ(sheet.cells.putValues(makeAddress(0, 0), makeAddress(80000, 70000), records), 4);
    EXPECT_EQ(text("A2"), "text");
    EXPECT_EQ(number("B2"), 2.5);
    EXPECT_EQ(cell("C2"), nullptr);
    ASSERT_NE(sheet.cells.findCell(makeAddress(70001, 66000)), nullptr);
    EXPECT_EQ(sheet.cells.findCell(makeAddress(70001, 66000))->value().number, 9);
    EXPECT_EQ(sheet.cells.putValues(ref("A1"), ref("A1"), records), 0);
}

TEST_F(DataCommands, AssociateRangeFillsBesideMatchingKeys) {
    put("A1", "pear");
    put("A2", "7");
    put("A3", "apple");
    put("A4", "fig");
    std::vector<std::string> keys = {"pear", "fig", "apple"};
    std::vector<CellValueRecord> records(3);
    for (int i = 0; i < 3; ++i) {
        records[static_cast<std::size_t>(i)].kind = kCellValueNumber;
        records[static_cast<std::size_t>(i)].number = i + 1;
    }
    sheet.cells.associateRange(ref("A1"), ref("A4"), keys, records, 2, 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"apple", "fig", "pear"}));
    EXPECT_EQ(number("C1"), 1);
    EXPECT_EQ(number("C3"), 3);
    EXPECT_EQ(number("C4"), 2);
    EXPECT_EQ(cell("C2"), nullptr);
    // Without a workbook there is no label to fill; the sheet's hook still
    // marks the sheet changed.
    EXPECT_EQ(sheet.cells.associateLabel("Fruit", keys, records, 1, 1), 0);
    sheet.changed = 0;
    EXPECT_FALSE(sheet.associateLabelWith("Fruit", keys, records, 1, 1));
    EXPECT_NE(sheet.changed, 0);
}

TEST_F(DataCommands, PerCellQueries) {
    put("A1", "=1+1");
    put("A2", "x");
    put("A3", "4");
    sheet.cells.newCell(ref("A4"))->setError(5);
    put("A5", "1/2/2020");
    const struct {
        const char* at;
        const char* type;
    } cases[] = {{"A1", "F"}, {"A2", "S"}, {"A3", "N"}, {"A4", "E"}, {"A5", "B"}, {"Z1", "B"}};
    for (const auto& c : cases) EXPECT_EQ(sheet.cells.typeForCell(ref(c.at)), c.type) << c.at;
    EXPECT_EQ(sheet.cells.getCopyOfInput(ref("A1")), "=1+1");
    EXPECT_EQ(sheet.cells.getCopyOfInput(ref("Z1")), "");
    EXPECT_EQ(sheet.cells.getWrap(ref("Z1")), 0);
    sheet.cells.setCellToWrap(ref("A2"), 1);
    EXPECT_EQ(sheet.cells.getWrap(ref("A2")), 1);
}

}  // namespace vorn

namespace vorn {

TEST_F(DataCommands, TheFunctionTableListsEachOpcodesNames) {
    sheet.cells.createFunctionTable(ref("B2"));
    // Rows by opcode, names of one opcode side by side in table order.
    EXPECT_EQ(cell("B2")->value().number, 0);
    EXPECT_EQ(text("C2"), "(");
    EXPECT_EQ(cell("B3")->value().number, 1);
    EXPECT_EQ(text("C3"), "SIN(");
    EXPECT_EQ(text("D3"), "@SIN(");
    EXPECT_EQ(cell("A2"), nullptr);

    // The constants follow the functions, and the operators the constants.
    std::set<int> functionCodes, constantCodes;
    for (int i = 0; i < kFuncRowCount; ++i) functionCodes.insert(funcs[i].opcode);
    for (int i = 0; i < kConstRowCount; ++i) constantCodes.insert(consts[i].opcode);
    const auto row = [&](std::size_t k) { return "B" + std::to_string(2 + k); };
    const std::string firstConstant = row(functionCodes.size());
    EXPECT_EQ(cell(firstConstant.c_str())->value().number, *constantCodes.begin());
    const std::string firstOperator = row(functionCodes.size() + constantCodes.size());
    ASSERT_NE(cell(firstOperator.c_str()), nullptr);
    const std::string afterLast = row(functionCodes.size() + constantCodes.size() + 100);
    EXPECT_EQ(cell(afterLast.c_str()), nullptr);
}

}  // namespace vorn
