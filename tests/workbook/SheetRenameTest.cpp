/*
 * Checks what follows when the name on a sheet's tab is edited, and when a workbook that formulas
 * refer to by path gets a new path. The fixture builds three sheets whose formulas refer to one
 * another, makes the middle one current and puts recorders where a rename shows: the window's
 * listener, a report table entry, a notification observer and the alerts of the world. Tests
 * rename through nameChangedAt, then compare names, formula texts, computed numbers and the
 * recorders. A test that selects another sheet to read numbers must select position 1 again before
 * the next rename. The last test posts the path notification itself instead of saving.
 */
#include "tests/workbook/QuietWorkbookListener.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace {

// Remembers what the tabs of one window were told to show.
class TabListener : public QuietWorkbookListener {
public:
    void sheetRenamed(int position, const std::string& name) override { tabs[position] = name; }

    // Keyed by tab position, so a later call for the same tab replaces the earlier one. Comparing
    // the whole map also shows that no other tab was told anything.
    std::map<int, std::string> tabs;
};

// Sits among the document's report tables and logs the name pair a rename hands to it. The
// document owns the entry, so the log belongs to the fixture and is held here by reference, where
// a test can still read it.
class RecordingReport : public ReportTableEntry {
public:
    explicit RecordingReport(std::vector<std::pair<std::string, std::string>>& calls) : calls_(calls) {}
    void updateRanges(const std::string& oldName, const std::string& newName) override {
        calls_.emplace_back(oldName, newName);
    }

private:
    std::vector<std::pair<std::string, std::string>>& calls_;
};

// Before a rename the second sheet holds A1 = 5 and A2 = 5 * 3 = 15, and A2 of the first sheet
// adds the two up to 20. Tests trace their expected numbers from these cells.
class SheetRenameTest : public ::testing::Test {
protected:
    SheetRenameTest() {
        book->setListener(&listener);
        book->addSheet();  // "Sheet 2", now shown
        book->addSheet();  // "Sheet 3"
        enter(0, 0, 0, "7");
        enter(1, 0, 0, "5");
        enter(1, 1, 0, "=\"Sheet 2\"!A1*3");  // names its own sheet
        enter(0, 1, 0, "=\"Sheet 2\"!A1+\"Sheet 2\"::A2");
        // The same quoted text stands here once as a reference and once as a string constant, so
        // replacing text blindly would give a different formula from relinking.
        enter(2, 0, 0, "=SUM(\"Sheet 2\"!A1..B1)&\"Sheet 2\"");
        enter(2, 1, 0, "=\"Sheet 1\"!A1");
        // A rename is refused for a sheet that is not current, so the fixture must end with
        // position 1 selected.
        book->selectSheet(1);
        doc.tables.reports.push_back(std::make_unique<RecordingReport>(reportCalls));
        NotificationCenter::defaultCenter().addObserver(this, "VornSheetNameChanged", nullptr,
                                                        [this](const Notification& n) {
                                                            const std::string* o = n.info<std::string>("OldName");
                                                            const std::string* w = n.info<std::string>("NewName");
                                                            // One entry per notification, as "Sheet 2>Data"; a
                                                            // "?" means the notification came without that key.
                                                            posts.push_back((o ? *o : "?") + ">" + (w ? *w : "?"));
                                                        });
    }
    // The default center outlives the fixture and the observer captures this, so without the
    // removal a rename in a later test would call into a destroyed object.
    ~SheetRenameTest() override { NotificationCenter::defaultCenter().removeObserver(this); }

    Sheet* sheet(int position) { return doc.sheetAt(position); }
    // Rows and columns count from 0, so enter(1, 1, 0, ...) fills A2 of the second sheet,
    // whichever sheet is current.
    void enter(int position, int row, int column, const char* text) {
        sheet(position)->cells.setCellString(makeAddress(row, column), text, 0, nullptr, nullptr, 0);
    }
    // A cell that is not there reads as empty text, so this cannot tell a missing cell from an
    // empty one.
    std::string text(int position, int row, int column) {
        ACell* cell = sheet(position)->cells.findCell(makeAddress(row, column));
        return cell ? cell->inputText() : "";
    }
    double number(int position, int row, int column) {
        return sheet(position)->cells.getCellNumber(makeAddress(row, column));
    }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        for (const auto& key : doc.sheetList()) result.push_back(key->sheetName());
        return result;
    }

    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    // Bound to the document of book, so it has to be declared after it.
    WorkbookDocument& doc = book->document();
    TabListener listener;
    std::vector<std::pair<std::string, std::string>> reportCalls;
    std::vector<std::string> posts;
};

TEST_F(SheetRenameTest, RenamingRelinksQuotedReferencesAndTheyStillCompute) {
    // Proves that the formulas computed before the rename: 5 + 15. Otherwise a wrong number later
    // could not be blamed on relinking.
    ASSERT_EQ(number(0, 1, 0), 20);
    EXPECT_TRUE(book->nameChangedAt(1, "Data"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Sheet 1", "Data", "Sheet 3"}));
    EXPECT_EQ(text(0, 1, 0), "=\"Data\"!A1+\"Data\"::A2");
    // A string constant of the same text is not a reference.
    EXPECT_EQ(text(2, 0, 0), "=SUM(\"Data\"!A1..B1)&\"Sheet 2\"");
    EXPECT_EQ(text(2, 1, 0), "=\"Sheet 1\"!A1");
    // The renamed sheet's own reference to itself follows too.
    EXPECT_EQ(text(1, 1, 0), "=\"Data\"!A1*3");
    // A changed input shows that the relinked formulas still follow their cells: 6 * 3 = 18 on the
    // renamed sheet, and 6 + 18 = 24 on the first.
    enter(1, 0, 0, "6");
    book->selectSheet(0);
    EXPECT_EQ(number(1, 1, 0), 18);
    EXPECT_EQ(number(0, 1, 0), 24);
    EXPECT_EQ(listener.tabs, (std::map<int, std::string>{{1, "Data"}}));
    EXPECT_EQ(reportCalls, (std::vector<std::pair<std::string, std::string>>{{"Sheet 2", "Data"}}));
    EXPECT_EQ(posts, std::vector<std::string>{"Sheet 2>Data"});
    EXPECT_TRUE(world.alerts.empty());
    EXPECT_TRUE(doc.hasChanged());
}

TEST_F(SheetRenameTest, ANameThatIsEmptyOrTakenIsRefusedAndNothingChanges) {
    // Building the fixture edited the document; clearing the flag lets the last check speak for
    // the refused renames alone.
    doc.setChanged(false);
    const std::string before = text(0, 1, 0);
    // The sheet's own name is left out, because that case ends without an alert.
    for (const char* name : {"", "Sheet 1", "Sheet 3"}) {
        world.alerts.clear();
        listener.tabs.clear();
        EXPECT_FALSE(book->nameChangedAt(1, name)) << name;
        ASSERT_EQ(world.alerts.size(), 1u) << name;
        EXPECT_EQ(world.alerts[0].substr(0, 13), "Invalid Name|");
        // The tab goes back to the name the sheet keeps.
        EXPECT_EQ(listener.tabs, (std::map<int, std::string>{{1, "Sheet 2"}})) << name;
    }
    EXPECT_EQ(world.alerts.back(), "Invalid Name|Another sheet is already named \"Sheet 3\"");
    EXPECT_EQ(names(), (std::vector<std::string>{"Sheet 1", "Sheet 2", "Sheet 3"}));
    EXPECT_EQ(text(0, 1, 0), before);
    EXPECT_TRUE(reportCalls.empty());
    EXPECT_TRUE(posts.empty());
    EXPECT_FALSE(doc.hasChanged());
}

TEST_F(SheetRenameTest, ANameTooLongForTheFormulasThatNameTheSheetIsRefused) {
    const std::string before = text(0, 1, 0);
    // Longer than any reference can hold, and long enough that "=\"...\"!A1*3"
    // (on the sheet itself) could not be compiled again.
    for (const std::size_t length : {65480, 65479}) {
        world.alerts.clear();
        listener.tabs.clear();
        EXPECT_FALSE(book->nameChangedAt(1, std::string(length, 'n'))) << length;
        EXPECT_EQ(world.alerts,
                  std::vector<std::string>{"Invalid Name|The name is too long for a formula to name the sheet"});
        EXPECT_EQ(listener.tabs, (std::map<int, std::string>{{1, "Sheet 2"}}));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"Sheet 1", "Sheet 2", "Sheet 3"}));
    EXPECT_EQ(text(0, 1, 0), before);
    EXPECT_TRUE(posts.empty());

    // Without the formulas that have no room, the longest name a reference
    // can hold is taken, and a reference to it still computes.
    enter(1, 1, 0, "=A1*3");
    enter(0, 1, 0, "=\"Sheet 2\"!A1");
    enter(2, 0, 0, "");
    world.alerts.clear();
    const std::string longest(65479, 'n');
    EXPECT_TRUE(book->nameChangedAt(1, longest));
    EXPECT_TRUE(world.alerts.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 65485 characters.
    EXPECT_TRUE(text(0, 1, 0) == "=\"" + longest + "\"!A1");
    enter(1, 0, 0, "6");
    book->selectSheet(0);
    EXPECT_EQ(number(0, 1, 0), 6);
}

TEST_F(SheetRenameTest, ANameThatIsNotUtf8IsMendedBeforeFormulasTakeIt) {
    // The byte FF cannot occur in UTF-8; the three bytes EF BF BD that replace it encode U+FFFD,
    // so the four bytes given become six.
    const std::string mended = "Bad\xEF\xBF\xBD";
    EXPECT_TRUE(book->nameChangedAt(1, "Bad\xFF"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Sheet 1", mended, "Sheet 3"}));
    // The formulas hold the name as the sheet keeps (and saves) it.
    EXPECT_EQ(text(0, 1, 0), "=\"" + mended + "\"!A1+\"" + mended + "\"::A2");
    EXPECT_EQ(listener.tabs, (std::map<int, std::string>{{1, mended}}));
    EXPECT_EQ(posts, std::vector<std::string>{"Sheet 2>" + mended});
    enter(1, 0, 0, "6");
    book->selectSheet(0);
    EXPECT_EQ(number(0, 1, 0), 24);

    // Mended, the edited name is the one the sheet has: nothing changes and
    // the tab shows the kept name again.
    book->selectSheet(1);
    listener.tabs.clear();
    posts.clear();
    EXPECT_FALSE(book->nameChangedAt(1, "Bad\xFF"));
    EXPECT_EQ(listener.tabs, (std::map<int, std::string>{{1, mended}}));
    EXPECT_TRUE(posts.empty());
}

TEST_F(SheetRenameTest, OnlyTheCurrentSheetsTabRenamesAndTheSameNameDoesNothing) {
    // Position 0 exists but is not current: the user gets an alert and that tab is set back to its
    // kept name.
    EXPECT_FALSE(book->nameChangedAt(0, "Costs"));
    EXPECT_EQ(world.alerts, std::vector<std::string>{"|Edited name of non current sheet!?!"});
    EXPECT_EQ(listener.tabs, (std::map<int, std::string>{{0, "Sheet 1"}}));
    world.alerts.clear();
    listener.tabs.clear();
    // Unlike the mended name in the test above, this text already equals the kept name, so the tab
    // needs no correction and hears nothing.
    EXPECT_FALSE(book->nameChangedAt(1, "Sheet 2"));
    EXPECT_TRUE(world.alerts.empty());
    EXPECT_TRUE(listener.tabs.empty());
    // The log covers both calls, so the refused rename of position 0 posted nothing either.
    EXPECT_TRUE(posts.empty());
    EXPECT_TRUE(reportCalls.empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"Sheet 1", "Sheet 2", "Sheet 3"}));
}

TEST_F(SheetRenameTest, EveryWindowOnTheWorkbookShowsTheNewName) {
    std::unique_ptr<WorkbookMgr> second = book->anotherWindow();
    TabListener secondTabs;
    second->setListener(&secondTabs);
    EXPECT_TRUE(book->nameChangedAt(1, "Data"));
    // The rename went through the first window, yet the listener of the second hears of it.
    EXPECT_EQ(secondTabs.tabs, (std::map<int, std::string>{{1, "Data"}}));
    // The rename keeps no undo of its own.
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Add Sheet");
}

TEST_F(SheetRenameTest, SavingAnotherWorkbookUnderANewPathRelinksFormulasNamingIt) {
    enter(0, 2, 0, "=[/home/u/old.vorn]\"Prices\"!A1*2");
    // Neither part may change: the first is a string constant that looks like a path reference,
    // the second a longer path that merely starts with the old one.
    enter(0, 3, 0, "=\"[/home/u/old.vorn]\"&[/home/u/old.vorn.bak]\"Prices\"!A1");
    std::unique_ptr<WorkbookMgr> second = book->anotherWindow();
    std::unique_ptr<WorkbookMgr> other = WorkbookMgr::initNew("UNTITLED-2");
    other->document().sheetAt(0)->cells.setCellString(makeAddress(0, 0), "=[/home/u/old.vorn]\"Prices\"!A1", 0,
                                                      nullptr, nullptr, 0);
    const std::string untouched = text(0, 3, 0);

    // The other workbook's own save: its formulas stay.
    NotificationCenter::defaultCenter().post("VornWorkbookNameChanged", other.get(),
                                             {{"OldName", std::string("/home/u/old.vorn")},
                                              {"NewName", std::string("/home/u/new.vorn")}});
    EXPECT_EQ(text(0, 2, 0), "=[/home/u/new.vorn]\"Prices\"!A1*2");
    EXPECT_EQ(text(0, 3, 0), untouched);
    ACell* own = other->document().sheetAt(0)->cells.findCell(makeAddress(0, 0));
    EXPECT_STREQ(own->inputText(), "=[/home/u/old.vorn]\"Prices\"!A1");

    // A save by this workbook's second window leaves this workbook alone.
    NotificationCenter::defaultCenter().post("VornWorkbookNameChanged", second.get(),
                                             {{"OldName", std::string("/home/u/new.vorn")},
                                              {"NewName", std::string("/home/u/third.vorn")}});
    EXPECT_EQ(text(0, 2, 0), "=[/home/u/new.vorn]\"Prices\"!A1*2");

    // A closed window no longer listens; the one left relinks.
    second.reset();
    // The same names as in the post before, now from a different workbook, so this time the
    // formula changes.
    NotificationCenter::defaultCenter().post("VornWorkbookNameChanged", other.get(),
                                             {{"OldName", std::string("/home/u/new.vorn")},
                                              {"NewName", std::string("/home/u/third.vorn")}});
    EXPECT_EQ(text(0, 2, 0), "=[/home/u/third.vorn]\"Prices\"!A1*2");
}

}  // namespace

}  // namespace vorn
