// Recalculation as the sheet asks for it: in full, over every sheet of the
// workbook, or after one entry, only the formulas that depend on the entered
// cell (Dependencies), wherever they are. What the records cannot order (a
// cycle) or finish (a chain cut by the nesting limit) is handed to the full
// recalculation, whose passes decide "!CIRC" and the deferrals.

#include "engine/Sheet.h"

#include "engine/CellsInterface.h"
#include "engine/Dependencies.h"
#include "formula/EvalContext.h"

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

// Past this many rows to redraw on one sheet, the whole sheet is redrawn.
constexpr std::size_t kMaxRedrawnRows = 32;

// An entry is followed while the cells met on the way stay under this
// share of the workbook's formulas (and this many in any case).
constexpr std::size_t kFollowedShare = 64;
constexpr std::size_t kMinFollowed = 4096;

const CellAddress kFirstCell = makeAddress(0, 0);
const CellAddress kLastCell = makeAddress(maxCoord, maxCoord);

bool wholeSheet(CellAddress start, CellAddress end) { return start == kFirstCell && end == kLastCell; }

struct ClearOnExit {
    int& flag;
    ~ClearOnExit() { flag = 0; }
};

}  // namespace

std::vector<Cells*> Sheet::workbookStores() {
    std::vector<Cells*> stores;
    if (bridge) bridge->workbookStores(stores);
    stores.erase(std::remove(stores.begin(), stores.end(), &cells), stores.end());
    stores.insert(stores.begin(), &cells);
    return stores;
}

void Sheet::doRecalc() { recalcWithin(kFirstCell, kLastCell); }

void Sheet::doRecalc(CellAddress start, CellAddress end) { recalcWithin(start, end); }

// Redraw requests and notices sent while a recalculation runs can lead back
// here; those calls return at once.
void Sheet::recalcWithin(CellAddress start, CellAddress end) {
    if (recalculating) return;
    recalculating = 1;
    const ClearOnExit clear{recalculating};
    recalcEverySheet(start, end, true, false);
}

// This sheet's passes as they always were; the other sheets are made stale
// with it, so whatever this sheet reads from them is worked out afresh, and
// are finished after it, so whatever they read from it is current too. The
// spill of formula rows is reset while they are made stale, sparing a walk
// after the passes.
void Sheet::recalcEverySheet(CellAddress start, CellAddress end, bool noteStart, bool recordsFollowed) {
    Dependencies& records = Dependencies::shared();
    const std::vector<Cells*> stores = workbookStores();
    const bool keepRecords = recordsFollowed || records.isCurrent(stores);
    if (noteStart) noteCommand(kNoteRecalcStart, nullptr, 0);
    for (Cells* other : stores)
        if (other != &cells) other->resetFormulaCalcTime(true);
    cells.recalcRange(start, end, 2);
    for (Cells* other : stores)
        if (other != &cells) other->recalcRange(kFirstCell, kLastCell, 0);
    noteCommand(kNoteRecalcEnd, nullptr, 0);
    redrawChangedCharts(stores);
    for (Cells* store : stores) {
        if (store == &cells) {
            if (bridge) bridge->redrawAll();
        } else if (CellsInterface* other = store->bridge()) {
            other->redrawAll();
        }
    }
    // Changes the records did not follow may have changed programs too.
    if (!keepRecords) records.dropRecords();
    if (wholeSheet(start, end))
        records.markCurrent(stores);
    else
        records.markNotCurrent(stores);
}

bool Sheet::canFollowEntry() {
    if (recalculating || cells.sheetDefaults()._debugOn) return false;
    return Dependencies::shared().isCurrent(workbookStores());
}

void Sheet::recalcAfterEntry(CellAddress address) {
    if (recalculating) return;
    recalculating = 1;
    const ClearOnExit clear{recalculating};

    Dependencies& records = Dependencies::shared();
    const std::vector<Cells*> stores = workbookStores();
    records.ensureRecords(stores);
    records.record(&cells, address);
    // Following an entry costs more a formula than the full passes do, so
    // an entry that most formulas depend on is better served by them.
    std::size_t formulas = 0;
    for (const Cells* store : stores) formulas += static_cast<std::size_t>(store->formulaList().count());
    std::vector<Dependencies::Node> order;
    if (records.dependantsInOrder(&cells, address, std::max(kMinFollowed, formulas / kFollowedShare), order) !=
        Dependencies::kOrdered)
        return recalcEverySheet(kFirstCell, kLastCell, true, true);

    noteCommand(kNoteRecalcStart, nullptr, 0);
    for (Cells* store : stores) store->freeResultCache();
    // Rows whose cells changed: their spill is worked out again and they
    // are redrawn.
    std::vector<std::pair<Cells*, std::uint32_t>> rows;
    rows.emplace_back(&cells, rowOfAddress(address));
    // Formulas worked out again: the charts that read them are redrawn.
    std::vector<ChangedCells> recalculated;
    refOverflow = 0;
    // Each formula comes after every formula it reads, so making it stale
    // just before its turn is soon enough: nothing has read it yet.
    for (const Dependencies::Node& node : order) {
        Cells* store = node.store;
        const CellAddress at{node.at};
        ACell* cell = store->findCell(at);
        if (!cell || !cell->hasFormula()) continue;
        cell->setRecalc(kRecalcStale);
        // Formulas outside the list are evaluated only when read, as in
        // the full recalculation.
        if (!store->formulaList().contains(at)) continue;
        const std::uint64_t stamp = store->structureStamp();
        cell->resetBleed();
        cell->executeRpn(store, 1);
        if (store->structureStamp() != stamp) cell = store->findCell(at);
        if (refOverflow) break;
        if (!cell) continue;
        cell->setDisplayStringInOwnFormat();
        records.noteValue(store, *cell);
        recalculated.push_back(ChangedCells{store->sheetKey(), at, at});
        if (rows.back() != std::make_pair(store, rowOfAddress(at))) rows.emplace_back(store, rowOfAddress(at));
    }
    if (refOverflow) {
        refOverflow = 0;
        return recalcEverySheet(kFirstCell, kLastCell, false, true);
    }
    noteCommand(kNoteRecalcEnd, nullptr, 0);
    redrawGraphsReading(recalculated, stores);

    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (Cells* store : stores) {
        const auto first = std::lower_bound(rows.begin(), rows.end(), std::make_pair(store, std::uint32_t{0}));
        auto last = first;
        while (last != rows.end() && last->first == store) ++last;
        if (first == last) continue;
        for (auto it = first; it != last; ++it)
            if (_rowHeader* header = store->findRow(static_cast<int>(it->second)))
                for (ACell& cell : header->cells) cell.resetBleed();
        CellsInterface* to = store == &cells ? bridge : store->bridge();
        if (!to) continue;
        if (static_cast<std::size_t>(last - first) > kMaxRedrawnRows) {
            to->redrawAll();
            continue;
        }
        for (auto it = first; it != last; ++it)
            to->redrawRange(makeAddress(it->second, 0), makeAddress(it->second, maxCoord));
    }
    records.markCurrent(stores);
}

}  // namespace vorn
