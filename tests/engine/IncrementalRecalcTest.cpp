// Recalculation after an entry follows the dependency records across the
// sheets of a workbook stand-in of three sheets, "One", "Two" and "Three"
// (keys 1 to 3), whose bridges know all of them: every dependant ends with
// the value a full recalculation gives, and nothing else is evaluated.

#include "engine/ACell.h"
#include "engine/Dependencies.h"
#include "engine/FixedFontProvider.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "tests/engine/RecordingCellsInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace {

// Turns a text such as "B3" into an address. A text that is no cell name fails the running test
// but does not stop it, so the caller still gets an address back.
CellAddress at(const std::string& text) {
    CellAddress a = CellAddress::none();
    EXPECT_GT(isCellNum(text, a, 0), 0) << text;
    return a;
}

// The position in this array ties everything together: sheet i has name kNames[i], key i + 1 and
// bridge i. Changing the order changes which sheet the key 2 means in the label case and in the
// removed-sheet test.
constexpr std::array<const char*, 3> kNames = {"One", "Two", "Three"};

struct Workbook : ::testing::Test {
    FixedFontProvider fonts;
    std::array<Sheet, 3> sheets;
    std::array<RecordingCellsInterface, 3> bridges;

    Workbook() {
        FontProvider::setCurrent(&fonts);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            sheets[i].init();
            sheets[i].name = kNames[i];
            sheets[i].setSheetKey(static_cast<std::uint16_t>(i + 1));
            bridges[i].key = static_cast<std::uint16_t>(i + 1);
            bridges[i].name = kNames[i];
        }
        // Each bridge gets all three sheets, its own included, because a formula may name a sheet
        // other than the one it stands on. The maps hold pointers into the sheets array, whose
        // elements never move, so they stay valid when a sheet is freed and initialised again.
        for (RecordingCellsInterface& bridge : bridges)
            for (std::size_t i = 0; i < sheets.size(); ++i) {
                const auto key = static_cast<std::uint16_t>(i + 1);
                bridge.sheetsByName[kNames[i]] = &sheets[i];
                bridge.sheetsByKey[key] = &sheets[i];
                bridge.storesByKey[key] = &sheets[i].cells;
                bridge.namesByKey[key] = kNames[i];
            }
        for (std::size_t i = 0; i < sheets.size(); ++i) sheets[i].setOwningBook(nullptr, &bridges[i]);
    }
    // The sheets are freed while the bridges and the font provider still exist. The provider is a
    // member of this fixture, so the global pointer to it has to be cleared before the fixture
    // goes away.
    ~Workbook() override {
        for (Sheet& sheet : sheets) sheet.free();
        FontProvider::setCurrent(nullptr);
    }

    // "Two!B3" names a cell of a sheet.
    std::pair<Sheet*, CellAddress> place(const std::string& where) {
        const std::size_t bang = where.find('!');
        // Compares the whole part before the '!', so "Two!B3" matches kNames[1] and leaves "B3"
        // for at(). An unknown sheet name fails the test and falls through to A1 of the first
        // sheet, which gives callers a pointer they can still use.
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (where.compare(0, bang, kNames[i]) == 0) return {&sheets[i], at(where.substr(bang + 1))};
        ADD_FAILURE() << where;
        return {&sheets[0], at("A1")};
    }
    // An entry as the user makes it: recalculated when automatic.
    void enter(const std::string& where, const std::string& text) {
        const auto [sheet, address] = place(where);
        sheet->setCellString(text.c_str(), address, 0, nullptr, nullptr, 0, 1);
    }
    // Null when the store has no cell at the address; value() turns that into a text, while the
    // tests that plant results dereference it and so need the cell to exist.
    ACell* cell(const std::string& where) {
        const auto [sheet, address] = place(where);
        return sheet->cells.findCell(address);
    }
    std::string value(const std::string& where) {
        const ACell* c = cell(where);
        return c ? describe(*c) : "(no cell)";
    }
    // Gives a value as text so that results of different types compare as strings. Seventeen
    // significant digits tell any two different finite doubles apart, so a match means the same
    // number and not merely a close one, while whole numbers still print plainly, 6 as "6".
    static std::string describe(const ACell& c) {
        const Value& v = c.value();
        if (v.type == kValueString) return v.string ? v.string : "";
        if (v.type == kValueError) return v.error ? errorString(v.error) : "empty";
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v.number);
        return text;
    }
    // Every cell of every sheet: value, display string and, for a formula,
    // its evaluation state (constants keep whatever state they have).
    std::vector<std::string> snapshot() {
        std::vector<std::string> lines;
        for (Sheet& sheet : sheets)
            for (int r = 0; r < sheet.cells.rowCount(); ++r)
                for (ACell& c : sheet.cells.rowAt(r).cells) {
                    std::string name;
                    adToStr(c.address, name);
                    const std::string state = c.hasFormula() ? std::to_string(c.recalc()) : "c";
                    lines.push_back(*sheet.name + "!" + name + " " + describe(c) + " " + state + " " +
                                    (c.displayString() ? c.displayString() : "-"));
                }
        return lines;
    }
    // What a full recalculation gives, from the first sheet.
    std::vector<std::string> afterFullRecalc() {
        sheets[0].doRecalc();
        return snapshot();
    }
};

struct Entry {
    const char* where;
    const char* text;
};

// One scenario: the setUp entries are made in order and recalculated, then the single edit is
// made, and expected lists cells with the texts value() must give for them afterwards.
struct FollowCase {
    const char* name;
    std::vector<Entry> setUp;
    Entry edit;
    std::vector<std::pair<const char*, const char*>> expected;
};

TEST_F(Workbook, DependantsOnEverySheetHoldWhatAFullRecalculationGives) {
    // The expected texts can be worked out by hand. In the range case One!A2 goes from 2 to 20, so
    // the sum is 1 + 20 + 3 = 24, and One!A9 has to wait for the other sheet although it stands on
    // the edited one. In the shared range case A5 goes from empty to 4, which gives 5, 5 + 1 = 6
    // and 5 * 2 = 10.
    const std::vector<FollowCase> cases = {
        {"chain over three sheets and back",
         {{"One!A1", "1"},
          {"Two!A1", "=\"One\"!A1+1"},
          {"Three!A1", "=\"Two\"!A1+1"},
          {"One!B1", "=\"Three\"!A1+1"},
          {"One!C9", "=B1*2"}},
         {"One!A1", "10"},
         {{"Two!A1", "11"}, {"Three!A1", "12"}, {"One!B1", "13"}, {"One!C9", "26"}}},
        {"range on another sheet, read above its row",
         {{"One!A1", "1"}, {"One!A2", "2"}, {"One!A3", "3"}, {"Two!A1", "=SUM(\"One\"!A1:A3)"}, {"One!A9", "=\"Two\"!A1"}},
         {"One!A2", "20"},
         {{"Two!A1", "24"}, {"One!A9", "24"}}},
        {"one range read by many formulas",
         {{"One!A1", "1"}, {"One!B1", "=SUM(A1:A9)"}, {"One!B2", "=SUM(A1:A9)+1"}, {"Two!B3", "=SUM(\"One\"!A1:A9)*2"}},
         {"One!A5", "4"},
         {{"One!B1", "5"}, {"One!B2", "6"}, {"Two!B3", "10"}}},
        {"label reference",
         {{"Two!A1", "1"}, {"Two!A2", "2"}, {"One!A1", "=SUM(pair)"}},
         {"Two!A2", "5"},
         {{"One!A1", "6"}}},
        {"indirect reference on another sheet",
         {{"Three!C3", "7"}, {"One!A1", "=INDIRECT(\"<<Three>>C3\")+1"}},
         {"Three!C3", "8"},
         {{"One!A1", "9"}}},
        {"formula entered over a constant and read by another sheet",
         {{"One!A1", "2"}, {"One!A2", "5"}, {"Two!A1", "=\"One\"!A2*3"}},
         {"One!A2", "=A1+1"},
         {{"Two!A1", "9"}}},
        {"constant entered over a formula",
         {{"One!A1", "2"}, {"One!A2", "=A1"}, {"Two!A1", "=\"One\"!A2*3"}},
         {"One!A2", "4"},
         {{"Two!A1", "12"}}},
        {"cycle closed by the edit",
         {{"One!A1", "1"}, {"Two!A1", "=\"One\"!A1+1"}},
         {"One!A1", "=\"Two\"!A1"},
         {{"Two!A1", "!CIRC"}}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each starts by emptying the sheets. Name, key and bridge
        // are set again after init(), as in the constructor.
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            sheets[i].free();
            sheets[i].init();
            sheets[i].name = kNames[i];
            sheets[i].setSheetKey(static_cast<std::uint16_t>(i + 1));
        }
        for (std::size_t i = 0; i < sheets.size(); ++i) sheets[i].setOwningBook(nullptr, &bridges[i]);
        // The label covers A1:A2 of the sheet with key 2, which is "Two", so SUM(pair) on "One"
        // reads another sheet without naming it: 1 + 5 = 6 after the edit.
        for (RecordingCellsInterface& bridge : bridges) bridge.labels["pair"] = {at("A1"), at("A2"), 2};
        for (const Entry& e : c.setUp) enter(e.where, e.text);
        sheets[0].doRecalc();
        enter(c.edit.where, c.edit.text);
        EXPECT_TRUE(Dependencies::shared().hasRecordsFor(&sheets[0].cells));
        for (const auto& [where, want] : c.expected) EXPECT_EQ(value(where), want) << where;
        // Taken in a statement of its own because the order in which function arguments are
        // evaluated is not fixed, and the full recalculation must not run before this snapshot.
        const std::vector<std::string> followed = snapshot();
        EXPECT_EQ(followed, afterFullRecalc());
    }
}

TEST_F(Workbook, OnlyDependantsAreEvaluated) {
    // Two separate branches hang on One!A1, each with one dependant on "Two", so the edit has to
    // reach both sheets through formulas of the first one.
    enter("One!A1", "1");
    enter("One!B1", "=A1+1");
    enter("One!C1", "=A1*10");
    enter("Two!A1", "=\"One\"!B1");
    enter("Two!A2", "=\"One\"!C1");
    sheets[0].doRecalc();
    // Values no evaluation would give: only a re-evaluated cell loses them.
    cell("One!C1")->resultValue().number = -1;
    cell("Two!A2")->resultValue().number = -1;
    // Forgets the notices of the set-up, so that the counts below belong to the one entry that
    // follows.
    for (RecordingCellsInterface& bridge : bridges) bridge.clear();
    enter("One!A1", "5");
    // Only the rows that changed are redrawn, on the sheets they are on.
    EXPECT_EQ(bridges[1].count("redrawAll"), 0);
    EXPECT_EQ(bridges[1].count("redrawRange"), 2);  // rows 1 and 2
    EXPECT_EQ(bridges[2].notices, std::vector<std::string>{});
    // The entry of 5 gives 5 + 1 = 6 on one branch and 5 * 10 = 50 on the other; the planted -1 is
    // gone from both cells of the second branch.
    EXPECT_EQ(value("One!B1"), "6");
    EXPECT_EQ(value("Two!A1"), "6");
    EXPECT_EQ(value("One!C1"), "50");
    EXPECT_EQ(value("Two!A2"), "50");
    // The same values are planted again for the opposite check: after an entry that no formula
    // reads they must still be there, which shows that neither cell was evaluated.
    cell("One!C1")->resultValue().number = -1;
    cell("Two!A2")->resultValue().number = -1;
    enter("One!Z9", "3");  // read by nothing
    EXPECT_EQ(value("One!C1"), "-1");
    EXPECT_EQ(value("Two!A2"), "-1");
}

TEST_F(Workbook, VolatileFormulasAndTheirDependantsAreAlwaysEvaluated) {
    enter("Two!A1", "=RAND()");
    enter("One!A1", "=\"Two\"!A1*1");
    enter("Three!A1", "=NOW()");
    enter("Three!A2", "=A1+0");
    sheets[0].doRecalc();
    // Four different values are planted, so a dependant can equal its source below only if it was
    // evaluated again. If nothing ran, One!A1 would still be -2 against -1 in Two!A1.
    cell("Two!A1")->resultValue().number = -1;
    cell("One!A1")->resultValue().number = -2;
    cell("Three!A1")->resultValue().number = -3;
    cell("Three!A2")->resultValue().number = -4;
    enter("One!Z9", "3");
    EXPECT_NE(value("Two!A1"), "-1");
    // Compared at full precision: the dependant must have read the very number its source ended
    // with, not one from an earlier evaluation.
    EXPECT_EQ(value("One!A1"), value("Two!A1"));
    EXPECT_NE(value("Three!A1"), "-3");
    EXPECT_EQ(value("Three!A2"), value("Three!A1"));
}

// The full recalculation too: a chain that crosses sheets three times is
// current after one recalculation of the first sheet.
TEST_F(Workbook, FullRecalculationLeavesEverySheetCurrent) {
    // With automatic recalculation off the entries leave the formulas as they are, so the results
    // below are the work of doRecalc() alone.
    for (Sheet& sheet : sheets) sheet.setAutorecalc(0);
    enter("One!A1", "1");
    enter("Two!A1", "=\"One\"!A1+1");
    enter("Three!A1", "=\"Two\"!A1+1");
    enter("One!B1", "=\"Three\"!A1+1");
    enter("Two!B1", "=\"One\"!B1+1");
    sheets[0].doRecalc();
    // The new value has to travel One, Two, Three, One, Two: 100 becomes 101, 102, 103 and at last
    // 104. A single pass over the sheets in order could not get there, as One!B1 needs a result
    // from the last sheet.
    enter("One!A1", "100");
    sheets[0].doRecalc();
    EXPECT_EQ(value("Two!A1"), "101");
    EXPECT_EQ(value("Three!A1"), "102");
    EXPECT_EQ(value("One!B1"), "103");
    EXPECT_EQ(value("Two!B1"), "104");
}

// The spill of formula rows is worked out again on every sheet of the
// workbook, that of rows of constants is kept.
TEST_F(Workbook, FullRecalculationResetsSpillOfFormulaRowsOnEverySheet) {
    for (Sheet& sheet : sheets) sheet.setAutorecalc(0);
    const std::string wide(20, 'a');
    for (const char* sheet : {"One", "Two"})
        for (const char* row : {"1", "2"}) enter(std::string(sheet) + "!A" + row, wide);
    // Puts a formula into row 2 of both sheets and leaves row 1 with constants only, which is the
    // difference the checks at the end rely on.
    enter("One!E2", "=1+1");
    enter("Two!E2", "=\"One\"!E2+1");
    for (const char* where : {"One!A1", "One!A2", "Two!A1", "Two!A2"}) {
        const auto [sheet, address] = place(where);
        cell(where)->calcBleed(&sheet->cells);
        // The spill must be known before the recalculation; otherwise finding it unknown
        // afterwards would not show that it was reset.
        ASSERT_NE(cell(where)->theFlags.rBleed(), kBleedUnknown) << where;
    }
    sheets[0].doRecalc();
    EXPECT_NE(cell("One!A1")->theFlags.rBleed(), kBleedUnknown);
    EXPECT_EQ(cell("One!A2")->theFlags.rBleed(), kBleedUnknown);
    EXPECT_NE(cell("Two!A1")->theFlags.rBleed(), kBleedUnknown);
    EXPECT_EQ(cell("Two!A2")->theFlags.rBleed(), kBleedUnknown);
    EXPECT_EQ(value("Two!E2"), "3");
}

TEST_F(Workbook, ChangesTheRecordsDoNotFollowGiveAFullRecalculation) {
    enter("One!A1", "1");
    enter("One!B1", "=A1+1");
    enter("Two!A1", "=\"One\"!A1*2");
    sheets[0].doRecalc();
    enter("One!A1", "2");
    // Changed without an entry: the next entry cannot trust the values.
    sheets[0].cells.setCellToNumber(at("A1"), 7);
    enter("One!C1", "0");
    EXPECT_EQ(value("One!B1"), "8");
    EXPECT_EQ(value("Two!A1"), "14");
    // A deleted formula cell: nothing names it once the records are built again.
    sheets[0].cells.deleteCell(at("B1"));
    enter("One!A1", "3");
    enter("One!A1", "4");
    EXPECT_EQ(value("Two!A1"), "8");
    // Of the two formulas entered, B1 has been deleted and Two!A1 is left with 4 * 2 = 8, so a
    // count of 2 would mean that the deleted cell is still on record.
    EXPECT_EQ(Dependencies::shared().formulaCount(), 1u);
}

TEST_F(Workbook, ARemovedSheetLeavesNoRecord) {
    enter("One!A1", "1");
    enter("Two!A1", "=SUM(\"One\"!A1:A3)");
    enter("Three!A1", "=\"Two\"!A1");
    sheets[0].doRecalc();
    enter("One!A1", "2");
    ASSERT_TRUE(Dependencies::shared().mentions(&sheets[1].cells));
    // The sheet is taken out of the lookups before it is freed, so that no formula can reach it by
    // name or key during the entries that follow.
    for (RecordingCellsInterface& bridge : bridges) {
        bridge.sheetsByName.erase("Two");
        bridge.sheetsByKey.erase(2);
        bridge.storesByKey.erase(2);
    }
    sheets[1].free();
    EXPECT_FALSE(Dependencies::shared().mentions(&sheets[1].cells));
    // The new store has the same address as the freed one, and records are looked up by that
    // address. A record left behind would therefore be taken for one of the new, empty sheet.
    sheets[1].init();
    enter("One!A1", "3");
    enter("One!A1", "4");
    EXPECT_FALSE(Dependencies::shared().mentions(&sheets[1].cells));
    // The formula in Three!A1 still names "Two", which the bridge can no longer find, so it ends
    // as a link error and does not keep its last number.
    EXPECT_EQ(value("Three!A1"), "!LINK");
}

// Each formula reads the one below it: the full recalculation needs its
// further passes, the followed one evaluates the chain from its far end.
TEST_F(Workbook, ChainDeeperThanTheNestingLimitIsFollowedToTheEnd) {
    enter("One!A1000", "1");
    // Entered from the bottom up, so each formula finds the cell it reads already there. A1 is 999
    // steps away from A1000: an entry of 5 there must give 5 + 999 = 1004.
    for (int row = 999; row >= 1; --row)
        enter("One!A" + std::to_string(row), "=A" + std::to_string(row + 1) + "+1");
    enter("Two!A1", "=\"One\"!A1");
    sheets[0].doRecalc();
    enter("One!A1000", "5");
    EXPECT_EQ(value("One!A1"), "1004");
    EXPECT_EQ(value("Two!A1"), "1004");
    const std::vector<std::string> followed = snapshot();
    EXPECT_EQ(followed, afterFullRecalc());
}

// An edit most of the workbook depends on goes to the full passes, and the
// records stay for the next entry.
TEST_F(Workbook, EditReadByMostFormulasIsRecalculatedInFull) {
    enter("One!A1", "1");
    // Here each formula reads the one above it, so A1 feeds all the others and A5000 holds A1 +
    // 4999, which is 5001 once A1 is 2.
    for (int row = 2; row <= 5000; ++row)
        enter("One!A" + std::to_string(row), "=A" + std::to_string(row - 1) + "+1");
    enter("Two!A1", "=\"One\"!A5000");
    sheets[0].doRecalc();
    enter("One!A1", "2");
    EXPECT_EQ(value("Two!A1"), "5001");
    EXPECT_TRUE(Dependencies::shared().hasRecordsFor(&sheets[0].cells));
    // A3 lies before A4999 in the chain and does not depend on it. The next entry replaces the
    // formula in A4999 by 0, leaving just A5000 and Two!A1 to evaluate, and the planted -1 shows
    // whether more was done.
    cell("One!A3")->resultValue().number = -1;
    enter("One!A4999", "0");
    EXPECT_EQ(value("Two!A1"), "1");
    EXPECT_EQ(value("One!A3"), "-1");  // followed: the head of the chain is left alone
}

// Many formulas over one range listen to it once.
TEST_F(Workbook, FormulasOverOneRangeShareOneArea) {
    enter("One!A1", "1");
    for (int row = 1; row <= 2000; ++row) enter("Two!B" + std::to_string(row), "=SUM(\"One\"!A1:A50000)");
    enter("One!A2", "2");
    // All 2000 formulas name the same cells of the same sheet, so they must share a single area;
    // one for each formula would make the count 2000. The entry in A2 lies inside it and gives 1 +
    // 2 = 3.
    EXPECT_EQ(Dependencies::shared().areaCount(), 1u);
    EXPECT_EQ(value("Two!B2000"), "3");
}

// Random edits of numbers, sums and references within and across the sheets;
// a formula reads only cells before it in a fixed order, so there is no cycle.
TEST_F(Workbook, RandomEditsFollowedMatchFullRecalculation) {
    constexpr int kRows = 8;
    constexpr int kCols = 4;
    constexpr int kPerSheet = kRows * kCols;
    // Numbers all 96 cells in one sequence: sheet by sheet, then row by row, then across the four
    // columns. Index 37 is sheet 1 with 5 left over, so row 1 and column 1 counted from zero,
    // which is Two!B2.
    const auto name = [&](int index) {
        const int sheet = index / kPerSheet;
        const int within = index % kPerSheet;
        std::string cellName;
        adToStr(makeAddress(static_cast<std::uint32_t>(within / kCols), static_cast<std::uint32_t>(within % kCols)),
                cellName);
        return std::make_pair(sheet, cellName);
    };
    // Writes the cell the way a formula at the index from must name it: bare on the same sheet,
    // such as B2, and with the quoted sheet name in front from another one.
    const auto reference = [&](int from, int to) {
        const auto [fromSheet, unused] = name(from);
        (void)unused;
        const auto [toSheet, cellName] = name(to);
        if (fromSheet == toSheet) return cellName;
        return "\"" + std::string(kNames[static_cast<std::size_t>(toSheet)]) + "\"!" + cellName;
    };
    // The seed is fixed, so a failing edit number comes up again when the test is run again.
    std::mt19937 random(18);
    // Gives 0 to n - 1. n must be above zero, since it is the divisor.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int compared = 0;
    for (int edit = 0; edit < 3000; ++edit) {
        const int target = below(3 * kPerSheet);
        std::string text;
        // Cell 0 has nothing before it to read, so it gets a number; below(target) would otherwise
        // divide by zero.
        const int kind = target == 0 ? 0 : below(4);
        if (kind == 0) {
            text = std::to_string(below(100));
        } else if (kind == 1) {
            text = "=" + reference(target, below(target)) + "+" + reference(target, below(target));
        } else if (kind == 2) {
            // Whole rows of a sheet, every cell of them before the target.
            const int sheet = below(target / kPerSheet + 1);
            // An earlier sheet may be summed down to its last row, the target's own sheet only
            // down to the row above the target. For index 37, in row 1 of its sheet, that leaves
            // row 0; for a target in the first row it gives -1, and a constant is entered instead.
            const int lastRow = sheet < target / kPerSheet ? kRows - 1 : (target % kPerSheet) / kCols - 1;
            if (lastRow < 0) {
                text = "1";
            } else {
                // Picks r1 from 0 to lastRow and r2 from r1 to lastRow, so the range is never
                // upside down. With lastRow 7 and r1 5, r2 is 5, 6 or 7, and the text counts from
                // one: at most A6:D8. The columns A to D are written out and must match kCols.
                const int r1 = below(lastRow + 1);
                const int r2 = r1 + below(lastRow - r1 + 1);
                const std::string range = "A" + std::to_string(r1 + 1) + ":D" + std::to_string(r2 + 1);
                const std::string on =
                    sheet == target / kPerSheet ? "" : "\"" + std::string(kNames[static_cast<std::size_t>(sheet)]) + "\"!";
                text = "=SUM(" + on + range + ")";
            }
        } else {
            text = "=" + reference(target, below(target)) + "*2";
        }
        const auto [sheet, cellName] = name(target);
        enter(std::string(kNames[static_cast<std::size_t>(sheet)]) + "!" + cellName, text);
        if (edit < 20) continue;  // let the sheets fill first
        ASSERT_TRUE(Dependencies::shared().hasRecordsFor(&sheets[0].cells)) << edit;
        const std::vector<std::string> followed = snapshot();
        // Stops at the first difference, as later edits would build on it. The full recalculation
        // also brings the workbook up to date, so each compared edit starts from fully calculated
        // values.
        ASSERT_EQ(followed, afterFullRecalc()) << "edit " << edit << ": " << text;
        ++compared;
    }
    // 3000 edits less the first 20 make 2980 comparisons; the bound catches a change that would
    // let most edits skip the check.
    EXPECT_GT(compared, 2900);
}

}  // namespace

}  // namespace vorn
