// Running extracts: which records reach the destination, and what is
// refused without a change.
#include "tests/datatools/DataToolsFixture.h"

#include "datatools/CellsDoExtract.h"
#include "datatools/VExtract.h"
#include "datatools/WorkbookMgrDoesExtracts.h"

namespace vorn {

namespace {

// Five records under field names, from the row given: depts Sales, Ops,
// Sales, Support, Ship; "S*" selects four of them, "Sales" two.
void putRecords(Sheet& on, int top) {
    const char* rows[][3] = {{"Name", "Dept", "Pay"}, {"Ann", "Sales", "10"}, {"Bob", "Ops", "20"},
                             {"Cy", "Sales", "30"},   {"Di", "Support", "40"}, {"Ed", "Ship", "50"}};
    // Rows and columns count from 0, so top 0 puts the field names in row 1 of the address texts.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            on.setCellString(rows[r][c], makeAddress(static_cast<std::uint32_t>(top + r), static_cast<std::uint32_t>(c)),
                             0, nullptr, nullptr, 0, 0);
}

// Takes a row counted from 0 and returns an address counted from 1: top 0 with 6 rows gives A1:C6,
// and 39996 gives A39997:C40002.
std::string rangeText(int top, int rows, const char* cols = "C") {
    return "A" + std::to_string(top + 1) + ":" + cols + std::to_string(top + rows);
}

// One run of an extract. expected may list fewer rows than the destination has, and only the rows
// listed are compared.
struct ExtractCase {
    const char* what;
    int dataTop;           // row of the field names
    const char* pattern;   // the criteria under "Dept"
    const char* dest;      // the destination, on the sheet "Out" when onOtherSheet
    int type;
    bool onOtherSheet;
    // What doExtract returns: 1 in the cases where records were copied, 0 where nothing was.
    int result;
    // Destination cells G1.. (or of "Out") after the run, row by row, "|"
    // between cells; cells of the fourth column and below stay as put.
    std::vector<std::string> expected;
};

class ExtractRunTest : public DataToolsFixture {};

TEST_F(ExtractRunTest, TheDestinationReceivesTheMatchingRecords) {
    // Once a record matches, destination rows left over are emptied: two matches in G1:I5 leave
    // three rows of "||". Without a match the old contents stay. Matches beyond the last
    // destination row are dropped, so G1:I2 takes two of the four for "S*". In the last case the
    // field names are in row 39997, which puts Cy in row 40000.
    const std::vector<ExtractCase> cases = {
        {"two of five match", 0, "Sales", "G1:I5", 1, false, 1,
         {"Ann|Sales|10", "Cy|Sales|30", "||", "||", "||"}},
        {"a narrower destination takes the leftmost columns", 0, "Sales", "G1:H3", 1, false, 1,
         {"Ann|Sales|old", "Cy|Sales|old", "||old"}},
        {"two rows for four matches", 0, "S*", "G1:I2", 1, false, 1, {"Ann|Sales|10", "Cy|Sales|30", "old|old|old"}},
        {"no match keeps the old contents", 0, "Nobody", "G1:I3", 1, false, 0,
         {"old|old|old", "old|old|old", "old|old|old"}},
        {"type 3 changes nothing", 0, "Sales", "G1:I3", 3, false, 0, {"old|old|old", "old|old|old"}},
        {"type 0 runs as type 1", 0, "Sales", "G1:I3", 0, false, 1, {"Ann|Sales|10", "Cy|Sales|30", "||"}},
        {"type 2 copies nothing", 0, "Sales", "G1:I3", 2, false, 0, {"old|old|old"}},
        {"type 99 copies nothing", 0, "Sales", "G1:I3", 99, false, 0, {"old|old|old"}},
        {"data and destination on two sheets", 0, "Sales", "\"Out\"!G1:I3", 1, true, 1,
         {"Ann|Sales|10", "Cy|Sales|30", "||"}},
        {"a record at row 40,000 is copied", 39996, "S*", "G1:I4", 1, false, 1,
         {"Ann|Sales|10", "Cy|Sales|30", "Di|Support|40", "Ed|Ship|50"}},
    };
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new workbook for each case, so neither cells nor the extract "x" carry over.
        book = WorkbookMgr::initNew("Book");
        Sheet& out = c.onOtherSheet ? addSheetNamed("Out") : sheet();
        putRecords(sheet(), c.dataTop);
        put("E1", "Dept");
        put("E2", c.pattern);
        // Fills G1:I5 beforehand, so that a cell left alone ("old") can be told from one that was
        // emptied ("").
        for (int r = 1; r <= 5; ++r)
            for (const char* col : {"G", "H", "I"}) put(out, col + std::to_string(r), "old");
        addExtractNamed(*book, "x", rangeText(c.dataTop, 6), "E1:E2", c.dest, c.type);
        EXPECT_EQ(doExtract(sheet().cells, findExtract(*book, "x")), c.result);
        for (std::size_t r = 0; r < c.expected.size(); ++r) {
            const std::string row = std::to_string(r + 1);
            EXPECT_EQ(shown(out, "G" + row) + "|" + shown(out, "H" + row) + "|" + shown(out, "I" + row),
                      c.expected[r])
                << "row " << row;
        }
        // Running a type that copies nothing, or finding no match, isn't an error and shows no
        // alert.
        EXPECT_TRUE(alerts.alerts.empty());
    }
}

TEST_F(ExtractRunTest, CopiedCellsKeepTheirFormulas) {
    putRecords(sheet(), 0);
    put("D1", "Twice");
    // Each record gets a fourth field computed from its own pay; for Bob in row 3 it is 20*2 = 40.
    for (int r = 2; r <= 6; ++r) put("D" + std::to_string(r), "=C" + std::to_string(r) + "*2");
    put("F1", "Dept");
    put("F2", "Ops");
    addExtractNamed(*book, "x", "A1:D6", "F1:F2", "H1:K2", 1);
    doExtract(*book, "x");
    EXPECT_EQ(shown("H1"), "Bob");
    EXPECT_EQ(shown("K1"), "40");
    // The value alone could have come from a copied number, so the input and the formula are
    // checked as well.
    EXPECT_FALSE(inputOf(sheet(), "K1").empty());
    EXPECT_TRUE(sheet().cells.findCell(at("K1"))->hasFormula());
}

// One definition to refuse: in each case one of the three texts is unusable and the other two are
// fine.
struct Refusal {
    const char* what;
    const char* data;
    const char* crit;
    const char* dest;
};

TEST_F(ExtractRunTest, WhatCannotBeFoundOrWouldOverwriteItsOwnRecordsIsRefusedWithoutChange) {
    // The first three cases fail because a text can't be resolved, the others because of where the
    // destination lies: B4:D8 shares B4:C6 with the data, and E2:G4 shares just the cell E2 with
    // the criteria.
    const std::vector<Refusal> cases = {
        {"a data text that is neither reference nor label", "no such range", "E1:E2", "G1:I3"},
        {"a criteria label that does not exist", "A1:C6", "crit", "G1:I3"},
        {"a destination label that does not exist", "A1:C6", "E1:E2", "somewhere"},
        {"a destination overlapping the data", "A1:C6", "E1:E2", "B4:D8"},
        {"a destination overlapping the criteria", "A1:C6", "E1:E2", "E2:G4"},
        {"a destination over the whole data", "A1:C6", "E1:E2", "A1:C6"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        book = WorkbookMgr::initNew("Book");
        // Cleared so that the comparison below means exactly one alert for each refusal.
        alerts.alerts.clear();
        putRecords(sheet(), 0);
        put("E1", "Dept");
        put("E2", "Sales");
        put("G1", "old");
        addExtractNamed(*book, "x", c.data, c.crit, c.dest, 1);
        EXPECT_EQ(doExtract(sheet().cells, findExtract(*book, "x")), 0);
        EXPECT_EQ(alerts.alerts, std::vector<std::string>{"Extract|bad extract|OK"});
        // Samples the data, the criteria and G1, read as Ann, Sales, 50, Sales and old. D4 lies in
        // the destination B4:D8 but outside the data, so a copy made before the refusal could show
        // there.
        EXPECT_EQ(shown("A2") + shown("B4") + shown("C6") + shown("E2") + shown("G1"), "AnnSales50Salesold");
        EXPECT_EQ(shown("D4"), "");
    }
}

TEST_F(ExtractRunTest, OneRowRangesAndUnsetRangesChangeNothing) {
    putRecords(sheet(), 0);
    put("E1", "Dept");
    put("E2", "Sales");
    put("G1", "old");
    // A range of one row holds field names and no records, and criteria of one row hold no
    // conditions. Both runs end with 0 and no alert, unlike a range that can't be found.
    addExtractNamed(*book, "header only", "A1:C1", "E1:E2", "G1:I3", 1);
    EXPECT_EQ(doExtract(sheet().cells, findExtract(*book, "header only")), 0);
    addExtractNamed(*book, "no conditions", "A1:C6", "E1:E1", "G1:I3", 1);
    EXPECT_EQ(doExtract(sheet().cells, findExtract(*book, "no conditions")), 0);
    EXPECT_EQ(shown("G1"), "old");
    EXPECT_TRUE(alerts.alerts.empty());

    // The unset extract and the null pointer both return 0, and the two calls together raise a
    // single alert.
    VExtract unset;
    EXPECT_EQ(doExtract(sheet().cells, &unset), 0);
    EXPECT_EQ(doExtract(sheet().cells, nullptr), 0);
    EXPECT_EQ(alerts.alerts, std::vector<std::string>{"Extract|bad extract|OK"});
    EXPECT_EQ(shown("G1"), "old");
}

TEST_F(ExtractRunTest, ALabelRangeFollowsItsLabel) {
    putRecords(sheet(), 0);
    put("E1", "Dept");
    put("E2", "Ops");
    // The label doesn't exist yet when the extract is added. Only its text is stored, and it is
    // looked up on use: getData fails here and succeeds once addLabel has run.
    addExtractNamed(*book, "x", "records", "E1:E2", "G1:I1", 1);
    CellAddress ul, lr;
    std::uint16_t key = 0;
    EXPECT_FALSE(findExtract(*book, "x")->getData(&sheet().cells, ul, lr, key));
    book->addLabel("records", at("A1"), at("C6"), sheet().sheetKey, 0);
    ASSERT_TRUE(findExtract(*book, "x")->getData(&sheet().cells, ul, lr, key));
    EXPECT_EQ(ul, at("A1"));
    EXPECT_EQ(lr, at("C6"));
    EXPECT_EQ(key, sheet().sheetKey);
    doExtract(*book, "x");
    // Bob is the only record in "Ops", so the one destination row is enough; G1 has his name and
    // I1 his pay.
    EXPECT_EQ(shown("G1") + shown("I1"), "Bob20");
}

}  // namespace

}  // namespace vorn
