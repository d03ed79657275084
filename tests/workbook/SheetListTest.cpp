/*
 * Checks how a workbook keeps its list of sheets through adding, removing, selecting and looking
 * up, with undo and redo, and how several windows share one document. A sheet keeps its key
 * wherever it stands in the list, so labels and lookups go by key while the shown sheet is a
 * position. New keys depend on the clock, which is why the tests that make a workbook create the
 * pinned world first. Windows share sheets and labels, but each has its own shown sheet and undo
 * history. Later tests cover imported sheets, the panels, and formulas that read labels.
 */
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/ACell.h"
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookPanels.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace vorn {

namespace {

// Keeps the order of the list, so comparing the result checks positions as well as names.
std::vector<std::string> namesOf(const WorkbookDocument& document) {
    std::vector<std::string> names;
    for (const auto& key : document.sheetList()) names.push_back(key->sheetName());
    return names;
}

class SheetListTest : public ::testing::Test {
protected:
    // Has to come before the workbook, whose first sheet already takes its key from the pinned
    // clock.
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    WorkbookDocument& doc = book->document();
};

TEST_F(SheetListTest, NewWorkbookHasSheetOneWithAKeyOfItsOwn) {
    ASSERT_EQ(doc.count(), 1);
    EXPECT_EQ(namesOf(doc), std::vector<std::string>{"Sheet 1"});
    EXPECT_EQ(book->sheetIndex(), 0);
    const SheetKey& key = *doc.sheetList()[0];
    // The clock is a whole multiple of 16387 seconds: the first key is 1.
    EXPECT_EQ(key.key(), 1);
    // The key is held twice, in the list entry and in the sheet itself, and the two must agree.
    EXPECT_EQ(key.getSheet()->sheetKey, key.key());
    EXPECT_EQ(key.getSheet()->currentCell, makeAddress(0, 0));
    EXPECT_EQ(book->getSheetForKey(1), key.getSheet());
    EXPECT_EQ(book->getCellsForKey(1), &key.getSheet()->cells);
    EXPECT_STREQ(book->getNameForKey(1), "Sheet 1");
    // A key nobody holds gives null from both lookups.
    EXPECT_EQ(book->getSheetForKey(2), nullptr);
    EXPECT_EQ(book->getNameForKey(2), nullptr);
    EXPECT_EQ(book->windowTitle(), "UNTITLED-1");
    EXPECT_FALSE(doc.hasChanged());
}

TEST_F(SheetListTest, AddSheetTakesTheSmallestFreeNameAfterTheCurrentSheet) {
    book->addSheet();
    book->addSheet();
    EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"Sheet 1", "Sheet 2", "Sheet 3"}));
    // Renaming the middle sheet frees the name "Sheet 2". With the first sheet shown, the next add
    // takes that name and goes to position 1, ahead of "Other", not to the end.
    doc.sheetAt(1)->setName("Other");
    book->selectSheet(0);
    book->addSheet();
    EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"Sheet 1", "Sheet 2", "Other", "Sheet 3"}));
    EXPECT_EQ(book->sheetIndex(), 1);
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Add Sheet");

    // Undo removes exactly that sheet and shows the one before it.
    book->undoMgr().undo();
    EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"Sheet 1", "Other", "Sheet 3"}));
    EXPECT_EQ(book->sheetIndex(), 0);
    EXPECT_EQ(book->undoMgr().redoName(), "Redo Delete Sheet");
    book->undoMgr().redo();
    EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"Sheet 1", "Sheet 2", "Other", "Sheet 3"}));
}

TEST_F(SheetListTest, KeysStepPastTakenOnesWhateverTheirOrder) {
    // Same clock each time: each new key is the next free one.
    book->addSheet();
    book->addSheet();
    std::vector<std::uint16_t> keys;
    for (const auto& key : doc.sheetList()) keys.push_back(key->key());
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{1, 2, 3}));
}

TEST_F(SheetListTest, RemoveAndUndoRestoreIndexKeyAndCells) {
    book->addSheet();
    book->addSheet();
    book->selectSheet(1);
    Sheet* middle = book->theSheet();
    // Kept because the sheet leaves the list below. The key is how it is found again after the
    // undo.
    const std::uint16_t key = middle->sheetKey;
    int errStart = 0, errEnd = 0;
    middle->cells.setCellString(makeAddress(2, 1), "42", 0, &errStart, &errEnd, 0);

    book->removeSheet();
    EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"Sheet 1", "Sheet 3"}));
    // The sheet before the removed one is now shown: position 1 went away, so the window is at 0.
    EXPECT_EQ(book->sheetIndex(), 0);
    EXPECT_EQ(book->getSheetForKey(key), nullptr);
    EXPECT_TRUE(doc.hasChanged());

    // Keys given while the sheet is out are never its key.
    book->addSheet();
    std::set<std::uint16_t> keys;
    for (const auto& k : doc.sheetList()) keys.insert(k->key());
    // The list now holds keys 1 and 3, so 2 looks free there, but the removed sheet still owns it
    // in the undo history. Giving it out again would leave two sheets with one key after the undo.
    EXPECT_EQ(keys.count(key), 0u);
    // Undo runs newest first, so the later add has to go before the removal can be reached.
    book->undoMgr().undo();  // the add

    book->undoMgr().undo();  // the removal
    ASSERT_EQ(namesOf(doc), (std::vector<std::string>{"Sheet 1", "Sheet 2", "Sheet 3"}));
    EXPECT_EQ(book->sheetIndex(), 1);
    Sheet* back = book->getSheetForKey(key);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(doc.indexOfKey(key), 1);
    ACell* cell = back->cells.findCell(makeAddress(2, 1));
    ASSERT_NE(cell, nullptr);
    // The cell came back with the sheet, value included, so undo does not just insert an empty
    // sheet under the old name.
    EXPECT_EQ(cell->valueNumber(), 42.0);
    // The sheet must be joined to the workbook again: through its own bridge, its key has to lead
    // back to its own cells.
    EXPECT_EQ(back->bridge->getCellsForKey(key), &back->cells);

    book->undoMgr().redo();
    EXPECT_EQ(namesOf(doc), (std::vector<std::string>{"Sheet 1", "Sheet 3"}));
    EXPECT_EQ(book->getSheetForKey(key), nullptr);
    book->undoMgr().undo();
    EXPECT_EQ(doc.indexOfKey(key), 1);

    std::set<std::uint16_t> all;
    // Inserting into a set reports false for a value already there, so this fails on the first
    // duplicate key.
    for (const auto& k : doc.sheetList()) EXPECT_TRUE(all.insert(k->key()).second);
}

// The last sheet is refused before anything changes, so there is one alert and no undo entry.
TEST_F(SheetListTest, RemovingTheOnlySheetOnlyAlerts) {
    book->removeSheet();
    EXPECT_EQ(doc.count(), 1);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    EXPECT_EQ(world.alerts, std::vector<std::string>{"WorkbookManager|A workbook must contain at least one valid sheet"});
}

TEST_F(SheetListTest, FormulaEditingRefusesAddAndRemove) {
    book->addSheet();
    book->setFormulaEditMode(true);
    book->addSheet();
    book->removeSheet();
    // Two sheets are the first one and the one added before editing began. The refused add and
    // remove leave one alert each, in the order of the calls.
    EXPECT_EQ(doc.count(), 2);
    EXPECT_EQ(world.alerts, (std::vector<std::string>{"|Unable to add sheet until formula editing is finished",
                                                      "|Unable to remove sheet until formula editing is finished"}));
}

TEST_F(SheetListTest, SelectSheetIgnoresPositionsOutsideTheList) {
    book->addSheet();
    std::vector<const SheetKey*> posted;
    // Listens only for notices sent by this workbook. The list holds what arrived, in order.
    NotificationObserver observer = NotificationCenter::defaultCenter().observe(
        "VornDidChangeSheet", book.get(), [&posted](const Notification& note) {
            // The cast must name exactly the pointer type that was posted, const included. With
            // any other type std::any_cast throws.
            posted.push_back(std::any_cast<const SheetKey*>(note.userInfo.at("NewSheet")));
        });
    // The add left the second sheet on show, so this is a real change and posts one notice.
    book->selectSheet(0);
    EXPECT_EQ(posted, std::vector<const SheetKey*>{doc.sheetList()[0].get()});
    // With two sheets the valid positions are 0 and 1. These two calls try the nearest values on
    // either side.
    book->selectSheet(-1);
    book->selectSheet(2);
    EXPECT_EQ(book->sheetIndex(), 0);
}

TEST_F(SheetListTest, LookupByNameIsExact) {
    EXPECT_TRUE(book->hasSheetWithName("Sheet 1"));
    // Case counts: "sheet 1" does not find "Sheet 1".
    EXPECT_FALSE(book->hasSheetWithName("sheet 1"));
    EXPECT_EQ(book->sheetWithName("Sheet 1"), book->theSheet());
    EXPECT_EQ(book->sheetWithName("Nope"), nullptr);
}

TEST_F(SheetListTest, GotoTakesReferencesAndLabels) {
    book->addSheet();
    const std::uint16_t second = book->theSheet()->sheetKey;
    book->selectSheet(0);
    // The label lies on the second sheet while the first is shown, so going to it has to switch
    // sheets as well as select.
    book->addLabel("Totals", makeAddress(4, 2), makeAddress(9, 2), second, 0);
    EXPECT_TRUE(book->doGotoCell("Totals"));
    EXPECT_EQ(book->sheetIndex(), 1);
    EXPECT_EQ(book->theSheet()->rangeStart, makeAddress(4, 2));
    EXPECT_TRUE(book->doGotoCell("B3"));
    // B3 is row 2, column 1 when counted from zero.
    EXPECT_EQ(book->theSheet()->rangeStart, makeAddress(2, 1));
    // Text that is neither a reference nor a label is reported by the return value.
    EXPECT_FALSE(book->doGotoCell("no such thing"));
}

TEST(SheetKeyTest, CompareOrdersKeysDescending) {
    // Makes a fresh sheet for each key, since a SheetKey takes over the sheet it is given.
    auto sheet = [] {
        auto s = std::make_unique<Sheet>();
        s->init();
        return s;
    };
    SheetKey five(5, sheet()), nine(9, sheet());
    // The result is 1 when this key is the smaller one, so a sort by compare puts 9 before 5.
    EXPECT_EQ(five.compare(nine), 1);
    EXPECT_EQ(nine.compare(five), -1);
    EXPECT_EQ(five.compare(five), 0);
}

// Turns each notice into a short text, so a test can search one list. The number is a sheet key in
// the changed, all, rect, range and size notes, but a list position in the inserted, removed and
// selected ones.
struct RecordingListener : WorkbookListener {
    std::vector<std::string> notes;
    void sheetChanged(std::uint16_t k) override { notes.push_back("changed " + std::to_string(k)); }
    void redrawAll(std::uint16_t k) override { notes.push_back("all " + std::to_string(k)); }
    void redrawRect(std::uint16_t k, const VRect&) override { notes.push_back("rect " + std::to_string(k)); }
    void redrawRange(std::uint16_t k, CellAddress, CellAddress) override { notes.push_back("range " + std::to_string(k)); }
    void sheetChangedSize(std::uint16_t k) override { notes.push_back("size " + std::to_string(k)); }
    // Leaves no note, so layer updates do not show up in the list.
    void updateLayers(std::uint16_t, int) override {}
    void sheetInserted(int p) override { notes.push_back("inserted " + std::to_string(p)); }
    void sheetRemoved(int p) override { notes.push_back("removed " + std::to_string(p)); }
    void sheetSelected(int p) override { notes.push_back("selected " + std::to_string(p)); }
    void workbookChanged(bool c) override { notes.push_back(c ? "edited" : "clean"); }
};

TEST(WorkbookWindowsTest, SecondWindowSharesSheetsButNotUndo) {
    PinnedWorkbookWorld world;
    auto first = WorkbookMgr::initNew("Book");
    auto second = first->anotherWindow();
    RecordingListener listener;
    second->setListener(&listener);
    EXPECT_EQ(second->windowTitle(), "Book - 1");
    EXPECT_TRUE(second->isCopy());
    // Compares addresses: both windows use the very same label list, not equal copies.
    EXPECT_EQ(&second->getLabels(), &first->getLabels());

    first->addSheet();
    EXPECT_EQ(second->document().count(), 2);
    // The new sheet shows up in the shared document, but the step belongs to the window that added
    // it, and the second window stays on its own sheet.
    EXPECT_EQ(second->undoMgr().numberOfUndos(), 0u);
    EXPECT_EQ(second->sheetIndex(), 0);

    // A notice of a sheet reaches every window.
    first->theSheet()->bridge->redrawAll();
    // Key 2 is the sheet just added. The second window is told about it although it is showing the
    // first sheet.
    EXPECT_NE(std::find(listener.notes.begin(), listener.notes.end(), "all 2"), listener.notes.end());

    // The second window keeps naming its sheet when one is put before it,
    // and moves to the sheet before when its own is removed.
    second->selectSheet(1);
    first->selectSheet(0);
    first->addSheet();  // now Sheet 1, Sheet 3, Sheet 2
    EXPECT_EQ(second->theSheet()->name, "Sheet 2");
    EXPECT_EQ(second->sheetIndex(), 2);
    first->selectSheet(2);
    first->removeSheet();
    // Sheet 2 was at position 2 and is gone, so the second window falls back to position 1, where
    // the first window also stands.
    EXPECT_EQ(second->sheetIndex(), 1);
    EXPECT_EQ(second->theSheet(), first->theSheet());
}

// The parameter is the order in which the three windows are closed.
class WindowReleaseOrder : public ::testing::TestWithParam<std::array<int, 3>> {};

TEST_P(WindowReleaseOrder, SharedStateGoesOnceWithTheLastWindow) {
    PinnedWorkbookWorld world;
    std::array<std::unique_ptr<WorkbookMgr>, 3> windows;
    windows[0] = WorkbookMgr::initNew("Book");
    windows[1] = windows[0]->anotherWindow();
    windows[2] = windows[0]->anotherWindow();
    // Gives the windows unequal roles before closing: window 1 holds a removed sheet in its undo
    // history, window 2 added the label, and window 0 made the document.
    windows[0]->addSheet();
    windows[1]->selectSheet(1);
    windows[1]->removeSheet();  // the removed sheet lives in window 1's undo history
    windows[2]->addLabel("L", makeAddress(0, 0), makeAddress(1, 1), 1, 0);
    // A weak pointer watches the document without keeping it alive, so the test does not hide a
    // leak or an early release.
    std::weak_ptr<WorkbookDocument> document = windows[0]->sharedDocument();

    int left = 3;
    for (int which : GetParam()) {
        windows[static_cast<std::size_t>(which)].reset();
        --left;
        // Holds the document only for this pass of the loop. The pointer is dropped at the end of
        // the body, so the next reset can really be the last.
        auto alive = document.lock();
        EXPECT_EQ(alive != nullptr, left > 0);
        // After the last window the lock gives null and there is nothing left to inspect.
        if (!alive) break;
        EXPECT_EQ(alive->windowCount(), left);
        EXPECT_EQ(alive->count(), 1);
        EXPECT_EQ(alive->labels.numberOfLabels(), 1);
        // The sheets' owner is always a window still open.
        Sheet* sheet = alive->sheetAt(0);
        bool ownerOpen = false;
        // The sheet points at one window as its owner. When that window closes the pointer must
        // move to an open one, so it is compared with the windows that remain.
        for (auto& w : windows) ownerOpen = ownerOpen || (w && sheet->owningBook == w.get());
        EXPECT_TRUE(ownerOpen);
    }
    EXPECT_TRUE(document.expired());
}

// Window 0, which made the document, closes first, last or in the middle, and window 1, with the
// removed sheet in its history, also takes each place.
INSTANTIATE_TEST_SUITE_P(AnyOrder, WindowReleaseOrder,
                         ::testing::Values(std::array<int, 3>{0, 1, 2}, std::array<int, 3>{2, 1, 0},
                                           std::array<int, 3>{1, 0, 2}, std::array<int, 3>{0, 2, 1}));

}  // namespace

namespace {

TEST(WorkbookImportTest, ReadyMadeSheetsAllGetDistinctKeys) {
    PinnedWorkbookWorld world;
    std::vector<std::unique_ptr<Sheet>> sheets;
    // One sheet has no key yet and two claim the same one. The first 7 may keep it, while the 0
    // and the second 7 must be replaced.
    for (std::uint16_t key : {0, 7, 7}) {
        auto sheet = std::make_unique<Sheet>();
        sheet->init();
        sheet->name = "Imported " + std::to_string(sheets.size());
        sheet->setSheetKey(key);
        sheets.push_back(std::move(sheet));
    }
    auto book = WorkbookMgr::initToSheetList("text.txt", std::move(sheets));
    const WorkbookDocument& doc = book->document();
    ASSERT_EQ(doc.count(), 3);
    std::set<std::uint16_t> keys;
    for (const auto& key : doc.sheetList()) {
        EXPECT_NE(key->key(), 0);
        EXPECT_EQ(key->key(), key->getSheet()->sheetKey);
        // A ready-made sheet comes without a link to a workbook, so the import has to supply one.
        EXPECT_NE(key->getSheet()->bridge, nullptr);
        keys.insert(key->key());
    }
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(doc.sheetList()[1]->key(), 7);
    EXPECT_EQ(book->sheetIndex(), 0);
    // An empty list still gives a workbook with one default sheet, in line with the rule that a
    // workbook is never without one.
    EXPECT_EQ(WorkbookMgr::initToSheetList("empty", {})->document().sheetList()[0]->sheetName(), "Sheet 1");
}

struct CountingPanels : WorkbookPanels {
    int labelReloads = 0;
    std::vector<const Sheet*> inspected;
    void reloadLabelPanel() override { ++labelReloads; }
    void setSheetInspectorFormat(GlobalFormat&, Sheet& sheet) override { inspected.push_back(&sheet); }
};

TEST(WorkbookPanelsTest, PanelsFollowSheetChangesAndLabelDeletes) {
    PinnedWorkbookWorld world;
    CountingPanels panels;
    setWorkbookPanels(&panels);
    auto book = WorkbookMgr::initNew("Book");
    book->addSheet();
    // The panels were set before the workbook was made, yet only the added sheet is listed:
    // opening a workbook does not reach the inspector.
    EXPECT_EQ(panels.inspected, std::vector<const Sheet*>{book->theSheet()});
    book->addLabel("L", makeAddress(0, 0), makeAddress(0, 0), 1, 0);
    book->deleteAllLabels();
    book->undoMgr().undo();
    // Adding, deleting and undoing are three label steps, but the panel reloads only twice in all.
    EXPECT_EQ(panels.labelReloads, 2);
    // The pointer is global and the panels are local to this test, so it is cleared before they go
    // out of scope.
    setWorkbookPanels(nullptr);
}

}  // namespace

TEST(WorkbookLabelsInFormulasTest, AFormulaReadsALabelOfItsWorkbook) {
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    WorkbookDocument& doc = book->document();
    SheetKey& key = *doc.sheetList()[0];
    Sheet* sheet = key.getSheet();
    const CellAddress a1 = makeAddress(0, 0), b1 = makeAddress(0, 1), c1 = makeAddress(0, 2);
    ASSERT_EQ(sheet->enterCellString("5", a1, 0, nullptr, nullptr), 1);
    // Names A1 before the formulas are entered, so "Total" can be found when B1 is read.
    doc.labels.addLabelNamed("Total", a1, a1, key.key(), 0);
    sheet->enterCellString("=Total*2", b1, 0, nullptr, nullptr);
    // An unknown name does not keep the cell from being made. The error shows up when its number
    // is read.
    sheet->enterCellString("=Missing*2", c1, 0, nullptr, nullptr);

    double n = 0.0;
    int err = 0;
    // The number and the error come back through the first two arguments. Total is 5, so B1 reads
    // 10 with error 0.
    sheet->cells.findCell(b1)->getNumber(n, err, &sheet->cells);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(n, 10.0);
    sheet->cells.findCell(c1)->getNumber(n, err, &sheet->cells);
    EXPECT_EQ(err, kErrLabel);
}

}  // namespace vorn
