/*
 * Keeps a workbook's scenarios by name and runs one as a what-if table. A run resolves the inputs
 * and the table to cell stores, saves the input cells, then repeatedly puts trial values into
 * them, recalculates the formulas and copies the results into the table as constants. At the end
 * the saved cells go back and the formulas are recalculated against them. Inputs and table may lie
 * on different sheets, since each resolved range carries its own store.
 */
#include "datatools/WorkbookMgrWorkbookScenarios.h"

#include "datatools/AScenario.h"
#include "datatools/OwnedEntry.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <iterator>

namespace vorn {

namespace {

EngineObjectTable& scenariosOf(WorkbookMgr& book) { return book.document().tables.scenarios; }

// An input cell as it was before the run, given back whole afterwards.
class SavedInput {
public:
    SavedInput(Cells& store, CellAddress at) : store_(store), at_(plainAddress(at)) {
        copy_.init(at_);
        if (const ACell* original = store_.findCell(at_)) {
            existed_ = true;
            copy_.copyFrom(original);
        }
    }
    ~SavedInput() {
        // The copy is no one's cell: freeing it must not touch the store's lists.
        copy_.setStore(nullptr);
        copy_.free();
    }
    SavedInput(const SavedInput&) = delete;
    SavedInput& operator=(const SavedInput&) = delete;

    Cells& store() const { return store_; }
    CellAddress at() const { return at_; }
    // A cell that was not there at the start is deleted rather than left empty. The store is told
    // about the structure change in both cases.
    void restore() {
        if (existed_)
            store_.addCellAtEnd(copy_);
        else
            store_.deleteCell(at_);
        store_.noteStructureChanged();
    }

private:
    Cells& store_;
    CellAddress at_;
    bool existed_ = false;
    ACell copy_;
};

// The value of from (the empty value when it does not exist) as a constant
// of the cell at `to`.
void putValue(Cells& fromStore, CellAddress from, Cells& toStore, CellAddress to) {
    // The value is copied out before the target cell is made, so the write no longer depends on
    // the source cell. The copy is released at the end on every path, also when no target cell
    // could be made.
    Value value;
    if (const ACell* source = fromStore.findCell(from)) {
        const Value shown = source->value();
        value.copyFrom(&shown);
    }
    if (ACell* cell = toStore.newCell(to)) {
        // An error is passed on as an error, so a failing formula shows its error in the results
        // table too.
        if (value.type == kValueError)
            cell->setError(value.error);
        else
            cell->setValue(&value);
    }
    value.free();
}

struct Resolved {
    CellAddress ul = CellAddress::none();
    CellAddress lr = CellAddress::none();
    std::uint16_t key = 0;
    Cells* store = nullptr;
};

// Resolved to a range of one of the workbook's sheets.
bool onASheet(WorkbookMgr& book, Resolved& range) {
    // Key 0 names no sheet, and a range without an upper left corner was not resolved.
    if (range.key == 0 || range.ul.isNone()) return false;
    range.store = book.getCellsForKey(range.key);
    return range.store != nullptr;
}

}  // namespace

void addScenario(WorkbookMgr& book, const AScenario& scenario) {
    AScenario* kept = OwnedEntry<AScenario>::find(scenariosOf(book), scenario.name);
    // An existing entry keeps its object and only receives new contents, so pointers to it from
    // findScenario stay good.
    if (!kept) kept = &OwnedEntry<AScenario>::store(scenariosOf(book), scenario.name, std::make_unique<AScenario>());
    kept->copy(scenario);
}

void deleteScenario(WorkbookMgr& book, const std::string& name) { scenariosOf(book).erase(name); }

void updateScenario(WorkbookMgr& book, const std::string& oldName, const AScenario& scenario) {
    deleteScenario(book, oldName);
    addScenario(book, scenario);
}

AScenario* findScenario(WorkbookMgr& book, const std::string& name) {
    AScenario* scenario = OwnedEntry<AScenario>::find(scenariosOf(book), name);
    if (scenario) scenario->theSheet = book.theSheet();
    return scenario;
}

int numScenarios(WorkbookMgr& book) { return static_cast<int>(scenariosOf(book).size()); }

const std::string* nameOfScenario(WorkbookMgr& book, int index) {
    EngineObjectTable& table = scenariosOf(book);
    if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
    return &std::next(table.begin(), index)->first;
}

void runScenario(WorkbookMgr& book, const std::string& name) {
    Sheet* current = book.theSheet();
    AScenario* scenario = findScenario(book, name);
    if (!scenario || !current) {
        if (current) book.noteRedrawAll(current->sheetKey);
        return;
    }
    Cells* here = &current->cells;
    Resolved in1, in2, table;
    // The ranges are resolved before a cell is written, so the early returns leave the sheets
    // untouched. Only the upper left cell of an input range is used later on.
    if (!scenario->getInput1(here, in1.ul, in1.lr, in1.key) || !onASheet(book, in1)) return;
    if (!scenario->getTable(here, table.ul, table.lr, table.key) || !onASheet(book, table)) return;
    const bool twoInputs = scenario->getInput2(here, in2.ul, in2.lr, in2.key);
    if (twoInputs && !onASheet(book, in2)) return;

    Cells& cells = *table.store;
    const std::uint32_t r0 = rowOfAddress(table.ul), c0 = colOfAddress(table.ul);
    const std::uint32_t r1 = rowOfAddress(table.lr), c1 = colOfAddress(table.lr);
    SavedInput first(*in1.store, in1.ul);
    if (!twoInputs) {
        const CellAddress rowStart = makeAddress(r0, c0 + 1), rowEnd = makeAddress(r0, c1);
        // For a table over rows 10 to 12 and columns 2 to 4, the values are in (11,2) and (12,2)
        // and the formulas in (10,3) and (10,4). Row 11 is filled from the first value, row 12
        // from the second. The test r > r0 ends the loop should the unsigned counter wrap, and c1
        // > c0 skips a table with no formula column.
        for (std::uint32_t r = r0 + 1; r <= r1 && r > r0 && c1 > c0; ++r) {
            putValue(cells, makeAddress(r, c0), first.store(), first.at());
            cells.recalcRange(rowStart, rowEnd, 1);
            for (std::uint32_t c = c0 + 1; c <= c1 && c > c0; ++c)
                putValue(cells, makeAddress(r0, c), cells, makeAddress(r, c));
        }
        // The input goes back before the last recalculation, so that the formulas show results for
        // the original value again.
        first.restore();
        if (c1 > c0) cells.recalcRange(rowStart, rowEnd, 1);
    } else {
        // Both inputs are saved before the first trial value is written, so each copy holds the
        // cell as it was before the run.
        SavedInput second(*in2.store, in2.ul);
        const CellAddress corner = makeAddress(r0, c0);
        for (std::uint32_t r = r0 + 1; r <= r1 && r > r0 && c1 > c0; ++r) {
            putValue(cells, makeAddress(r, c0), first.store(), first.at());
            for (std::uint32_t c = c0 + 1; c <= c1 && c > c0; ++c) {
                putValue(cells, makeAddress(r0, c), second.store(), second.at());
                // The corner must be recalculated for each pair. With rows 10 to 12 and columns 2
                // to 4 that is four times, once for each of the cells (11,3), (11,4), (12,3) and
                // (12,4), and once more after the restore.
                cells.recalcRange(corner, corner, 1);
                putValue(cells, corner, cells, makeAddress(r, c));
            }
        }
        second.restore();
        first.restore();
        cells.recalcRange(corner, corner, 1);
    }
    book.noteRedrawAll(current->sheetKey);
}

}  // namespace vorn
