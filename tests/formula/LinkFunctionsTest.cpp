// Sheet links, INDIRECT( and label references in a workbook stand-in of two
// sheets, "Main" (key 1, where the formulas are entered) and "Costs" (key
// 2), whose bridges know both sheets and a few labels.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "tests/engine/RecordingCellsInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

namespace {

CellAddress at(const char* text) {
    CellAddress a = CellAddress::none();
    EXPECT_GT(isCellNum(text, a, 0), 0) << text;
    return a;
}

constexpr std::uint16_t kMainKey = 1;
constexpr std::uint16_t kCostsKey = 2;

struct LinkTest : ::testing::Test {
    Sheet main, costs;
    RecordingCellsInterface mainBridge, costsBridge;

    LinkTest() {
        setUp(main, mainBridge, "Main", kMainKey);
        setUp(costs, costsBridge, "Costs", kCostsKey);
        for (RecordingCellsInterface* bridge : {&mainBridge, &costsBridge}) {
            bridge->sheetsByName = {{"Main", &main}, {"Costs", &costs}};
            bridge->sheetsByKey = {{kMainKey, &main}, {kCostsKey, &costs}};
            bridge->storesByKey = {{kMainKey, &main.cells}, {kCostsKey, &costs.cells}};
            bridge->namesByKey = {{kMainKey, "Main"}, {kCostsKey, "Costs"}};
        }
        enter(costs, "A1", "11");
        enter(costs, "A2", "22");
        enter(costs, "B2", "on costs");
        enter(main, "A1", "1");
        enter(main, "B2", "on main");
        // One label on each sheet, and a column whose cells hold their own
        // 0-based row: rows 10 to 20 of column D on Costs.
        addLabel("total", "A2", "A2", kCostsKey);
        addLabel("pair", "A1", "A2", kCostsKey);
        addLabel("here", "B2", "B2", kMainKey);
        addLabel("lost", "A1", "A1", 9);
        addLabel("rows", "D11", "D21", kCostsKey);
        for (int row = 10; row <= 20; ++row) {
            const std::string cell = "D" + std::to_string(row + 1);
            enter(costs, cell.c_str(), std::to_string(row).c_str());
        }
    }
    ~LinkTest() override {
        main.free();
        costs.free();
    }

    static void setUp(Sheet& sheet, RecordingCellsInterface& bridge, const char* name, std::uint16_t key) {
        sheet.init();
        sheet.name = name;
        sheet.setSheetKey(key);
        bridge.key = key;
        bridge.name = name;
        sheet.setOwningBook(nullptr, &bridge);
    }
    void addLabel(const char* name, const char* first, const char* second, std::uint16_t key) {
        for (RecordingCellsInterface* bridge : {&mainBridge, &costsBridge})
            bridge->labels[name] = {at(first), at(second), key};
    }
    static void enter(Sheet& sheet, const char* address, const char* text) {
        sheet.cells.setCellString(at(address), text, 0, nullptr, nullptr, 0);
    }

    // The value of a formula entered on Main (Z99 unless told), as text: a
    // string itself, a number in %g, an error as its tag.
    std::string eval(const std::string& formula, const char* where = "Z99") {
        enter(main, where, formula.c_str());
        const ACell* cell = main.cells.findCell(at(where));
        if (!cell) return "(no cell)";
        EXPECT_EQ(cell->recalc(), kRecalcDone) << formula;
        return describe(cell->value());
    }
    static std::string describe(const Value& v) {
        if (v.type == kValueString) return v.string ? v.string : "";
        if (v.type == kValueError) return v.error ? errorString(v.error) : "empty";
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v.number);
        return buffer;
    }
};

struct Case {
    const char* formula;
    const char* want;
};

void expectCases(LinkTest& test, std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(test.eval(c.formula), c.want) << c.formula;
}

}  // namespace

TEST_F(LinkTest, SheetLinksReadTheNamedSheet) {
    expectCases(*this, {
                           {"=\"Costs\"!A1", "11"},
                           {"=\"Costs\"::B2", "on costs"},
                           {"=SUM(\"Costs\"!A1:A2)", "33"},
                           {"=\"Costs\"!A1+A1", "12"},
                           {"=\"Main\"!B2", "on main"},
                           {"=ROWS(\"Costs\"!A1:A5)", "5"},
                           {"=ISEMPTY(\"Costs\"!C9)", "1"},
                       });
}

TEST_F(LinkTest, ALinkToNoSheetIsALinkError) {
    expectCases(*this, {
                           {"=\"Missing\"!A1", "!LINK"},
                           {"=SUM(\"Missing\"!A1:A2)", "!LINK"},
                           {"=[/no/book.vorn]\"Costs\"!A1", "!LINK"},
                           {"=\"Missing\"!total", "!LINK"},
                       });
    // The link's own operand errors come through as they are.
    EXPECT_EQ(eval("=(1/0)!A1"), "!/0");
}

// A store without a workbook finds no sheet and no label, and never reads
// its own cells for them.
TEST(LinkWithoutWorkbook, FindsNoSheetAndNoLabel) {
    Cells cells;
    cells.init();
    cells.setCellString(at("A1"), "5", 0, nullptr, nullptr, 0);
    const struct {
        const char* formula;
        int error;
    } cases[] = {
        {"=\"Costs\"!A1", kErrLink},
        {"=INDIRECT(\"<<Costs>>A1\")", kErrLink},
        {"=total", kErrLabel},
        {"=INDIRECT(\"total\")", kErrAddress},
    };
    for (const auto& c : cases) {
        cells.setCellString(at("B1"), c.formula, 0, nullptr, nullptr, 0);
        const ACell* cell = cells.findCell(at("B1"));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value().type, kValueError) << c.formula;
        EXPECT_EQ(cell->valueError(), c.error) << c.formula;
    }
    cells.setCellString(at("B1"), "=INDIRECT(\"a1\")", 0, nullptr, nullptr, 0);
    EXPECT_EQ(cells.findCell(at("B1"))->value().number, 5.0);
    cells.free();
}

TEST_F(LinkTest, IndirectReadsReferencesOnThisOrTheNamedSheet) {
    expectCases(*this, {
                           {"=INDIRECT(\"b2\")", "on main"},
                           {"=INDIRECT(\"$B$2\")", "on main"},
                           {"=@@(\"A1\")", "1"},
                           {"=SUM(INDIRECT(\"A1:B2\"))", "1"},
                           {"=INDIRECT(\"<<Costs>>B2\")", "on costs"},
                           {"=SUM(INDIRECT(\"<<Costs>>A1:A2\"))", "33"},
                           {"=INDIRECT(\" <<Costs>>A1\")", "!ADRS"},
                           {"=INDIRECT(\"<<Costs>>total\")", "22"},
                           {"=INDIRECT(\"total\")", "22"},
                           {"=SUM(INDIRECT(\"pair\"))", "33"},
                           {"=INDIRECT(\"here\")", "on main"},
                       });
}

TEST_F(LinkTest, IndirectOfWhatNamesNoReferenceIsAnError) {
    expectCases(*this, {
                           {"=INDIRECT(\"<<Missing>>A1\")", "!LINK"},
                           {"=INDIRECT(\"<<Costs\")", "!ADRS"},
                           {"=INDIRECT(\"<<Costs>A1\")", "!ADRS"},
                           {"=INDIRECT(\"%% garbage ))\")", "!ADRS"},
                           {"=INDIRECT(\"\")", "!ADRS"},
                           {"=INDIRECT(\"A1+1\")", "!ADRS"},
                           {"=INDIRECT(\"nolabel\")", "!ADRS"},
                           // A label whose sheet the workbook does not have.
                           {"=INDIRECT(\"lost\")", "!ADRS"},
                           // Another workbook's reference is never one on this sheet.
                           {"=INDIRECT(\"[A1]\")", "!ADRS"},
                           {"=INDIRECT(\"[/b/book.vorn]Main!A1\")", "!ADRS"},
                           {"=INDIRECT(5)", "!ERR"},
                           {"=INDIRECT(1/0)", "!/0"},
                       });
}

TEST_F(LinkTest, LabelReferencesGiveTheLabelsCellsOnItsSheet) {
    expectCases(*this, {
                           {"=total", "22"},
                           {"=total*2", "44"},
                           {"=SUM(pair)", "33"},
                           {"=here", "on main"},
                           {"=\"Costs\"!total", "22"},
                           {"=\"Main\"!total+1", "23"},
                           {"=nolabel", "!LABEL"},
                           {"=nolabel+1", "!LABEL"},
                           {"=lost", "!LABEL"},
                       });
}

// The label "rows" covers rows 10 to 20 (0-based) and each of its cells
// holds its own row, so MIN and MAX show which rows a constraint kept.
TEST_F(LinkTest, ConstraintsNarrowTheLabelsRows) {
    const struct {
        const char* constraint;
        const char* cell;  // where the formula is evaluated
        const char* first;
        const char* last;
    } cases[] = {
        {"", "Z99", "10", "20"},          {"[2,5]", "Z99", "12", "15"},  {"[this]", "Z15", "14", "14"},
        {"[next]", "Z15", "15", "15"},    {"[prev]", "Z11", "10", "10"}, {"[prev]", "Z15", "13", "13"},
        {"[2,end]", "Z99", "12", "12"},   {"[0]", "Z99", "10", "10"},    {"[this,next]", "Z15", "14", "15"},
        {"[50]", "Z99", "20", "20"},      {"[3,99]", "Z99", "13", "20"}, {"[][0]", "Z99", "10", "20"},
        {"[][1]", "Z99", "10", "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.constraint) + " in " + c.cell);
        EXPECT_EQ(eval(std::string("=MIN(rows") + c.constraint + ")", c.cell), c.first);
        EXPECT_EQ(eval(std::string("=MAX(rows") + c.constraint + ")", c.cell), c.last);
    }
}

// The sheet link reports the texts for rewriting the formula when the sheet
// was found under another name, and binds the reference to that sheet.
TEST_F(LinkTest, LinkReportsASheetFoundUnderAnotherName) {
    mainBridge.sheetsByName["/b/book.vorn//Old"] = &costs;
    Stack stack;
    stack.init();
    stack.setStore(&main.cells);
    std::string oldName = "x", newName = "y";

    stack.pushStringBorrowed("/b/book.vorn//Old");
    stack.pushAddress(at("A1"), &main.cells);
    stack.doLinkFunc(&main.cells, &oldName, &newName);
    ASSERT_EQ(stack.top, 1);
    OperandValue linked, value;
    stack.pop(linked);
    EXPECT_EQ(linked.type, kValueAddress);
    EXPECT_EQ(linked.myCells, &costs.cells);
    EXPECT_EQ(linked.sh, 0);
    int err = 0;
    linked.getValueInit(value, err);
    EXPECT_EQ(value.number, 11.0);
    EXPECT_EQ(newName, "[/b/book.vorn]\"Costs\"");
    EXPECT_EQ(oldName, "[/b/book.vorn]\"Old\"");

    // A left operand that is not a text, or a right one that is not a
    // reference, is error 11.
    stack.pushNumber(3);
    stack.pushAddress(at("A1"), &main.cells);
    stack.doLinkFunc(&main.cells, nullptr, nullptr);
    stack.pushStringBorrowed("Costs");
    stack.pushNumber(4);
    stack.doLinkFunc(&main.cells, nullptr, nullptr);
    ASSERT_EQ(stack.top, 2);
    EXPECT_EQ(stack.slots[0].error, kErrGeneral);
    EXPECT_EQ(stack.slots[1].error, kErrGeneral);
    stack.free();
}

}  // namespace vorn

namespace vorn {

// A database function reads its criteria on another sheet; once that sheet
// is gone the criteria are no range, and the result is error 11.
TEST_F(LinkTest, DatabaseCriteriaOnASheetThatIsGone) {
    enter(main, "A5", "Qty");
    enter(main, "A6", "4");
    enter(main, "A7", "9");
    enter(costs, "F1", "Qty");
    enter(costs, "F2", "9");
    EXPECT_EQ(eval("=DSUM(A5:A7,0,\"Costs\"!F1:F2)"), "9");
    for (RecordingCellsInterface* bridge : {&mainBridge, &costsBridge}) {
        bridge->sheetsByName.erase("Costs");
        bridge->sheetsByKey.erase(kCostsKey);
        bridge->storesByKey.erase(kCostsKey);
    }
    EXPECT_EQ(eval("=DSUM(A5:A7,0,\"Costs\"!F1:F2)"), "!ERR");
}

}  // namespace vorn
