/*
 * Checks that cells show the same text after a workbook is saved, closed and opened again, and
 * that display formats are the same with and without the resource list. The first test records
 * what each typed entry shows, then compares the reopened cells with that record. Clock and time
 * zone are held fixed meanwhile, so a difference can only come from the save and load. The second
 * test builds two documents, changing the shared source of default formats between them.
 */
#include "AppTestSupport.h"

#include "support/ResourceManager.h"
#include "engine/ACell.h"
#include "engine/CellAddress.h"
#include "engine/DisplayFormatTable.h"
#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"
#include "tests/common/TimeZoneGuard.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindow.h"

#include <string>
#include <vector>

namespace vorn {

namespace {

class ReopenedTextTest : public AppFixture {
protected:
    // Done in the destructor so that the clock is released even when an ASSERT leaves a test
    // early.
    ~ReopenedTextTest() override { Environment::shared().unpinNow(); }

    // Reads the formatted text, not what was typed. A missing cell and a cell without display text
    // both give an empty string.
    static std::string shownAt(WorkbookWindow* window, int column, int row) {
        const ACell* cell = window->theSheet()->cells.findCell(makeAddress(column, row));
        return cell && cell->displayString() ? cell->displayString() : std::string();
    }

    TimeZoneGuard utc{"UTC"};
};

struct Entry {
    int column;
    int row;
    const char* typed;
};

// What one run shows is what the next run shows after opening the file.
TEST_F(ReopenedTextTest, DatesTimesAndNowShowTheSameTextAfterTheWorkbookIsOpenedAgain) {
    // 25 December 2026, 15:45:00 UTC as a date serial.
    Environment::shared().pinNow(819'906'300.0);
    const std::vector<Entry> entries = {
        {0, 0, "25/12/2026"}, {0, 1, "15:45:00"}, {0, 2, "=NOW()"}, {0, 3, "1234.5"}, {0, 4, "text"},
    };
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    for (const Entry& e : entries)
        window->theSheet()->enterCellString(e.typed, makeAddress(e.column, e.row), 0, nullptr, nullptr);
    settle();
    // Recorded now because the window and its cells are closed before the comparison.
    std::vector<std::string> typedRun;
    for (const Entry& e : entries) typedRun.push_back(shownAt(window, e.column, e.row));
    EXPECT_EQ(typedRun[0], "Fri 25 Dec, 2026");
    EXPECT_EQ(typedRun[1], "15:45:00");

    const std::string path = pathIn("Dates.Vorn3");
    ASSERT_TRUE(window->saveAs(path));
    window->close();
    settle();
    // With nothing left open, the front window below can only be the reopened one.
    ASSERT_TRUE(delegate->openSheets().empty());

    delegate->openFiles({path});
    settle();
    ASSERT_EQ(delegate->openSheets().size(), 1u);
    WorkbookWindow* reopened = delegate->openSheets().front();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].typed);
        EXPECT_EQ(shownAt(reopened, entries[i].column, entries[i].row), typedRun[i]);
    }
    EXPECT_TRUE(alerts.alerts().empty());
}

// A new workbook's table from the program's resources and one made without
// them give every display-format number the same entry.
TEST_F(ReopenedTextTest, TablesMadeWithAndWithoutTheResourceListAgree) {
    WorkbookDocument fromResources;
    DisplayFormatTable::setDefaultsSource({});
    WorkbookDocument withoutResources;
    // Put back as soon as the second document exists and before any check, so a failure can't
    // leave later tests without the resource formats.
    DisplayFormatTable::setDefaultsSource(
        [](DisplayFormatTable& table) { ResourceManager::shared().getDefaultDisplayFormat(table); });

    const DisplayFormatTable& a = fromResources.displayFormats;
    const DisplayFormatTable& b = withoutResources.displayFormats;
    // The loop indexes both tables up to the first one's count, so the counts must agree before it
    // runs.
    ASSERT_EQ(a.count(), b.count());
    for (int code = 0; code < a.count(); ++code) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(a.patternAtIndex(code), b.patternAtIndex(code));
        EXPECT_STREQ(a.nameAtIndex(code), b.nameAtIndex(code));
        // Seconds from the start of 2001: 9489 days of 86,400 make 819,849,600, and 15:45 adds
        // 56,700.
        const double christmasAfternoon = 819'906'300.0;
        EXPECT_EQ(a.formatterAtIndex(code)->stringFor(christmasAfternoon),
                  b.formatterAtIndex(code)->stringFor(christmasAfternoon));
    }
}

}  // namespace

}  // namespace vorn
