/*
 * Runs an extract in stages: resolve the ranges, find the store each lies in, refuse bad
 * combinations, collect the matching row numbers, then copy. The search finishes before any cell
 * is written, and copyRecords in turn copies all source cells before it clears the destination. A
 * destination that was resolved is redrawn at the end whatever the outcome.
 */
#include "datatools/CellsDoExtract.h"

#include "datatools/VExtract.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "formula/DataFind.h"
#include "macro/AlertManager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorn {

namespace {

// A range together with the store that holds it; store stays null until the key has been looked
// up.
struct Resolved {
    CellAddress ul = CellAddress::none();
    CellAddress lr = CellAddress::none();
    std::uint16_t key = 0;
    Cells* store = nullptr;
};

// Key 0 names no sheet and gives null, which doExtract turns into a refusal; it does not fall back
// to the given store.
Cells* storeOf(Cells& store, std::uint16_t key) {
    CellsInterface* bridge = store.bridge();
    return key != 0 && bridge ? bridge->getCellsForKey(key) : nullptr;
}

// Two ranges meet when they share a store and both their row and column spans touch. Rows 1 to 5
// and 5 to 9 share row 5, so they overlap if their columns do too.
bool overlaps(const Resolved& a, const Resolved& b) {
    return a.store == b.store && rowOfAddress(a.ul) <= rowOfAddress(b.lr) && rowOfAddress(b.ul) <= rowOfAddress(a.lr) &&
           colOfAddress(a.ul) <= colOfAddress(b.lr) && colOfAddress(b.ul) <= colOfAddress(a.lr);
}

// Counts both ends, so 3 to 3 is 1. Widening before the subtraction keeps the added 1 from
// wrapping on a full 32-bit span; to must not be less than from.
std::uint64_t span(std::uint32_t from, std::uint32_t to) { return std::uint64_t{to} - from + 1; }

// The matching records into the destination: every source cell is copied
// out before the destination changes.
void copyRecords(const std::vector<std::uint32_t>& matches, const Resolved& data, const Resolved& dest) {
    const std::uint32_t destRow = rowOfAddress(dest.ul);
    const std::uint32_t destCol = colOfAddress(dest.ul);
    // With 10 matches and a destination of 4 rows, the first 4 are copied. Likewise 3 data columns
    // into 5 destination columns give a width of 3.
    const std::uint64_t rows = std::min<std::uint64_t>(matches.size(), span(destRow, rowOfAddress(dest.lr)));
    const std::uint64_t width = std::min(span(destCol, colOfAddress(dest.lr)),
                                         span(colOfAddress(data.ul), colOfAddress(data.lr)));
    std::vector<ACell> fresh;
    // The cap limits only the memory reserved in advance, as the ranges may be huge and mostly
    // empty; the vector still grows past it if needed.
    fresh.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(rows * width, std::uint64_t{1} << 24)));
    for (std::uint64_t k = 0; k < rows; ++k) {
        _rowHeader* header = data.store->findRow(static_cast<int>(matches[k]));
        // A missing row or cell yields no copy, but k and j still count it, so the other cells
        // keep their places and a gap stays in the destination.
        if (!header) continue;
        for (std::uint64_t j = 0; j < width; ++j) {
            const CellAddress from =
                makeAddress(matches[k], static_cast<std::uint32_t>(colOfAddress(data.ul) + j));
            const ACell* source = data.store->findCellInRow(header, from);
            if (!source) continue;
            fresh.emplace_back();
            ACell& cell = fresh.back();
            cell.init(CellAddress::none());
            cell.copyFrom(source);
            cell.address = makeAddress(static_cast<std::uint32_t>(destRow + k), static_cast<std::uint32_t>(destCol + j));
            cell.theFlags.setKeep(1);
        }
    }
    Cells& target = *dest.store;
    // Only the destination's cells are looked at: the rest of the store may
    // be the records themselves.
    target.setRangeToDump(dest.ul, dest.lr);
    // The old cells are cleared before the copies go in, since the copies are added at the same
    // addresses.
    target.compressDumpedIn(dest.ul, dest.lr);
    for (ACell& cell : fresh) {
        target.addCellAtEnd(cell);
        // The copy is no one's cell: freeing it must not touch a store's lists.
        cell.setStore(nullptr);
        cell.free();
    }
    target.compressDumpedIn(dest.ul, dest.lr);
}

}  // namespace

int doExtract(Cells& store, const VExtract* extract) {
    if (!extract) return 0;
    const int type = extract->runType();
    Resolved data, crit, dest;
    bool destResolved = false;
    bool ok = extract->getData(&store, data.ul, data.lr, data.key) &&
              extract->getCrit(&store, crit.ul, crit.lr, crit.key);
    // Type 3 skips this, so destResolved stays false and the later checks and the redraw ignore
    // dest.
    if (ok && type != 3) ok = destResolved = extract->getDest(&store, dest.ul, dest.lr, dest.key);
    if (ok) {
        data.store = storeOf(store, data.key);
        crit.store = storeOf(store, crit.key);
        if (destResolved) dest.store = storeOf(store, dest.key);
        ok = data.store && crit.store && (!destResolved || dest.store);
    }
    // Copying into the records or their criteria would destroy them first.
    if (ok && type == 1 && (overlaps(dest, data) || overlaps(dest, crit))) ok = false;
    int result = 0;
    if (!ok) {
        alertManager().runAlert("Extract", "bad extract", "OK", nullptr, nullptr);
    } else {
        std::vector<std::uint32_t> matches;
        {
            DataFind find;
            find.init(data.store, data.ul, data.lr, crit.store, crit.ul, crit.lr);
            // A negative count would turn into an enormous size when cast, so it is raised to 0
            // first.
            matches.reserve(static_cast<std::size_t>(std::max(find.dbRows, 0)));
            CellAddress at = CellAddress::none();
            // The search carries its position in at. Answers other than selected are passed over
            // until the records run out.
            for (int answer; (answer = find.tryNextRow(at)) != DataFind::kNoMoreRecords;)
                if (answer == DataFind::kSelected) matches.push_back(rowOfAddress(at));
            find.free();
        }
        if (type == 1 && !matches.empty()) {
            copyRecords(matches, data, dest);
            result = 1;
        }
    }
    if (destResolved) {
        // A destination whose sheet was not found has no store, so the redraw goes through the
        // store the extract was run on.
        Cells* shown = dest.store ? dest.store : &store;
        if (CellsInterface* bridge = shown->bridge()) bridge->redrawRange(dest.ul, dest.lr);
    }
    return result;
}

}  // namespace vorn
