/*
 * Enters text into the cells of a fixture sheet and compares three results: the return value, the
 * stored cell, and the notices collected by the recording bridge. Where notices matter, the bridge
 * is cleared after the setup entries, so only the step under test is counted. A bridge that calls
 * doRecalc from inside a recalculation then shows that the nested request is dropped, and a
 * recalculating flag left over in a sheet must not block later requests.
 */
#include "SheetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

struct SheetEntryTest : SheetFixture {
    // Goes through enterCellString, so an entry recalculates and redraws as the sheet's settings
    // ask; put does neither.
    int enter(const char* at, const char* text) {
        return sheet.enterCellString(text, ref(at), 0, nullptr, nullptr);
    }
};

TEST_F(SheetEntryTest, ProtectedSheetTakesEntriesOnlyIntoExistingModeFiveCells) {
    put("A1", "1");
    put("A2", "2");
    sheet.cells.setCellToMode(ref("A2"), kModeUnprotected);
    sheet.setProtected(1);
    bridge.clear();

    EXPECT_EQ(enter("A1", "10"), 0);  // mode 0: locked
    EXPECT_EQ(number("A1"), 1.0);
    EXPECT_NE(enter("A2", "20"), 0);
    EXPECT_EQ(number("A2"), 20.0);
    EXPECT_EQ(enter("C9", "5"), 0);  // no cell: refused, and none is made
    EXPECT_EQ(cell("C9"), nullptr);
    // A refused entry still marks the sheet changed, and redraws nothing.
    EXPECT_EQ(bridge.count("setChanged 1"), 3);
    // Only A2 was accepted, so three changed marks go with a single noted command.
    EXPECT_EQ(bridge.count("noteCommand 1"), 1);
    EXPECT_EQ(sheet.changed, 1);
}

TEST_F(SheetEntryTest, NullTextEntersTheEmptyText) {
    put("A1", "abc");
    EXPECT_NE(sheet.setCellString(nullptr, ref("A1"), 0, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(sheet.getCellString(ref("A1")), "");
    EXPECT_EQ(cell("A1")->value().type, kValueString);
}

TEST_F(SheetEntryTest, ManualRecalculationRedrawsOnlyTheCell) {
    sheet.setAutorecalc(0);
    bridge.clear();
    EXPECT_NE(enter("B2", "7"), 0);
    // B2 lies after one column of 72 and one row of 18, which gives the rectangle 72 18 72 18.
    const std::vector<std::string> expected = {
        "setChanged 1", "noteCommand 1 B2", "redrawRange B2 B2", "redrawRect 72 18 72 18"};
    EXPECT_EQ(bridge.notices, expected);
}

TEST_F(SheetEntryTest, AutomaticRecalculationRecalculatesAndRedrawsTheSheet) {
    put("A1", "=B1*2");
    put("B1", "3");  // not yet recalculated
    bridge.clear();
    EXPECT_NE(enter("B1", "4"), 0);
    EXPECT_EQ(number("A1"), 8.0);
    // One redrawAll takes the place of redrawRange, but the rectangle of the entered cell still
    // follows it.
    const std::vector<std::string> expected = {"setChanged 1",  "noteCommand 1 B1", "noteCommand 4",
                                               "noteCommand 5", "redrawAll",        "redrawRect 72 0 72 18"};
    EXPECT_EQ(bridge.notices, expected);
}

TEST_F(SheetEntryTest, RefusedEntryRedrawsNothing) {
    sheet.setAutorecalc(0);
    sheet.setProtected(1);
    bridge.clear();
    // The last argument asks for the redraw that put leaves out, so the zero count below is due to
    // the refusal.
    EXPECT_EQ(sheet.setCellString("1", ref("A1"), 0, nullptr, nullptr, 0, 1), 0);
    EXPECT_EQ(bridge.count("redrawRange"), 0);  // refused before the redraw step
}

TEST_F(SheetEntryTest, FormulaErrorSpanReachesTheCaller) {
    // Neither -1 can pass the checks below, so the call must have written both ends.
    int start = -1;
    int end = -1;
    sheet.setCellString("=1+*2", ref("A1"), 0, &start, &end, 0, 0);
    EXPECT_GE(start, 0);
    EXPECT_GE(end, start);
    EXPECT_EQ(sheet.getCellString(ref("A1")), "=1+*2");
}

TEST_F(SheetEntryTest, GetCellStringGivesTheInputAsTyped) {
    put("A1", "=A2 + 1");
    put("A2", "5%");
    EXPECT_EQ(sheet.getCellString(ref("A1")), "=A2 + 1");
    EXPECT_EQ(sheet.getCellString(ref("A2")), "5%");
    EXPECT_EQ(sheet.getCellString(ref("Z99")), "");
}

// A workbook whose redraw leads straight back into recalculation.
struct ReenteringBridge : RecordingCellsInterface {
    // Must be set before the first notice, since both overrides use it without a check.
    Sheet* sheet = nullptr;
    void noteCommand(int code, const CellAddress* addresses, int count) override {
        RecordingCellsInterface::noteCommand(code, addresses, count);
        if (code == kNoteRecalcStart) sheet->doRecalc();
    }
    void redrawAll() override {
        RecordingCellsInterface::redrawAll();
        // Without this condition, a redraw made after the flag is cleared would start a new
        // recalculation, which would redraw again without end.
        if (sheet->recalculating) sheet->doRecalc();
    }
};

TEST_F(SheetEntryTest, RecalculationAskedForDuringOneIsDropped) {
    ReenteringBridge inner;
    inner.sheet = &sheet;
    sheet.setOwningBook(nullptr, &inner);
    sheet.doRecalc();
    EXPECT_EQ(inner.count("noteCommand 4"), 1);
    EXPECT_EQ(inner.count("redrawAll"), 1);
    EXPECT_EQ(sheet.recalculating, 0);
}

TEST_F(SheetEntryTest, StoredRecalculatingFlagDoesNotBlockLaterRecalculation) {
    put("A1", "=B1+1");
    sheet.recalculating = 1;  // as a sheet record could hold it
    // Taking an owner must clear the flag; otherwise doRecalc would be dropped as a nested call
    // and A1 would not reach 41 + 1.
    sheet.setOwningBook(nullptr, &bridge);
    put("B1", "41");
    sheet.doRecalc();
    EXPECT_EQ(number("A1"), 42.0);

    sheet.recalculating = 1;
    // The load path must clear the flag too, and must not leave the sheet marked as changed.
    sheet.finishLoadWithOwner(nullptr, &bridge);
    EXPECT_EQ(sheet.recalculating, 0);
    EXPECT_EQ(sheet.changed, 0);
}

}  // namespace

}  // namespace vorn
