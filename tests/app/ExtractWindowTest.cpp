// An extract run in a document window, undone from the Edit menu, and the
// alert a refused one shows.

#include "datatools/DataToolCommands.h"
#include "datatools/WorkbookMgrDoesExtracts.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "tests/app/AppTestSupport.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>

#include <gtest/gtest.h>

namespace vorn {

namespace {

using ExtractWindowTest = AppFixture;

// Gives an empty string for a missing cell, a value that is not text and a null string alike. The
// type is tested before the string member is read.
std::string textAt(Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const ACell* cell = sheet.cells.findCell(makeAddress(row, col));
    return cell && cell->value().type == kValueString && cell->value().string ? cell->value().string : "";
}

TEST_F(ExtractWindowTest, TheExtractFillsTheWindowsDestinationAndEditUndoRestoresIt) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    Sheet& sheet = *window->theSheet();
    const char* cells[][2] = {{"A1", "Name"}, {"A2", "Ann"}, {"A3", "Bob"}, {"C1", "Name"}, {"C2", "Ann"},
                              {"E1", "old"}};
    for (const auto& [address, text] : cells) {
        CellAddress at = CellAddress::none();
        // A result above 0 means that the address was read and stored in at. Without this check a
        // mistyped address would write to no proper cell.
        ASSERT_GT(isCellNum(address, at, 0), 0);
        sheet.setCellString(text, at, 0, nullptr, nullptr, 0, 0);
    }
    addExtractNamed(window->mgr(), "x", "A1:A3", "C1:C2", "E1:E2", 1);
    extract(window->mgr(), "x");
    settle();
    // The criterion in C1:C2 asks for the Name Ann, so of Ann and Bob just Ann is taken. The match
    // goes straight into E1, over "old", with no heading above it.
    EXPECT_EQ(textAt(sheet, 0, 4), "Ann");
    EXPECT_TRUE(alerts.alerts().empty());

    QAction* undo = delegate->mainMenu().itemFor("undo:");
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text().toStdString(), "Undo Extract");
    undo->trigger();
    settle();
    EXPECT_EQ(textAt(sheet, 0, 4), "old");

    // This destination, A2:B3, lies over A2:A3 of the source. The run is refused, and A2 must
    // still hold "Ann" at the end.
    addExtractNamed(window->mgr(), "bad", "A1:A3", "C1:C2", "A2:B3", 1);
    extract(window->mgr(), "bad");
    settle();
    // The size is asserted first because the next lines index the list.
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Extract");
    EXPECT_EQ(alerts.alerts()[0].message, "bad extract");
    EXPECT_EQ(textAt(sheet, 1, 0), "Ann");
}

}  // namespace

}  // namespace vorn
