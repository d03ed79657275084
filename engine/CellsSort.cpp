// Sorting the rows or columns of a range by up to three keys. The sort is
// stable: items whose keys compare equal keep their order.
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/StringCompare.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace vorn {

namespace {

// A date reads as its number everywhere, so it sorts as one.
bool holdsNumber(const ACell& cell) { return cell.value().type == kValueNumber || cell.value().type == kValueDate; }
// Anything that is not a number counts as 0, which matters when text meets a number.
double numberOf(const ACell& cell) { return holdsNumber(cell) ? cell.value().number : 0.0; }
const char* textOf(const ACell& cell) {
    const char* text = cell.getValueString();
    return text ? text : "";
}

}  // namespace

// Inside the class the member overloads hide the free function of the same name; this one passes
// the call on to it.
void Cells::sortRange(CellAddress& first, CellAddress& second) { vorn::sortRange(first, second); }

// Negative puts a first, positive puts b first, and 0 leaves the decision to the next key or to
// the old order.
int Cells::_compCells(const ACell* a, const ACell* b, int descending) {
    int order = 0;
    if (a && b) {
        // One number is enough for a numeric comparison: text against 5 compares as 0 against 5
        // and comes first, against -1 it comes second. Two cells holding neither numbers nor
        // strings count as equal.
        if (holdsNumber(*a) || holdsNumber(*b)) {
            const double x = numberOf(*a), y = numberOf(*b);
            order = x < y ? -1 : x > y ? 1 : 0;
        } else if (a->value().type == kValueString || b->value().type == kValueString) {
            const int c = Tbstrcmp(textOf(*a), textOf(*b));
            order = c < 0 ? -1 : c > 0 ? 1 : 0;
        }
    } else if (a) {
        order = -1;
    } else if (b) {
        order = 1;
    }
    if (order == 0) return 0;
    // A missing key stays last ascending and first descending: only the
    // order of two present keys turns round.
    return descending ? -order : order;
}

// A nonzero by sorts rows, with keys naming columns; zero sorts columns, with keys naming rows.
// Keys count from 0 at the first corner of the sorted range, not from the edge of the sheet.
void Cells::sortRange(CellAddress start, CellAddress end, int by, int key1, int order1, int key2, int order2,
                      int key3, int order3, int hasTitles) {
    if (start.isNone() || end.isNone()) return;
    start = plainAddress(start);
    end = plainAddress(end);
    sortRange(start, end);
    std::uint32_t r0 = rowOfAddress(start), c0 = colOfAddress(start);
    const std::uint32_t r1 = sheetDefaults_.lastRowWithin(rowOfAddress(end));
    const std::uint32_t c1 = sheetDefaults_.lastColumnWithin(colOfAddress(end));
    // The title row or column stays in place: A1:C5 sorted by rows with titles moves only the four
    // rows below the first. The key positions run the other way and do not shift.
    if (hasTitles) (by ? r0 : c0) += 1;
    if (r0 > r1 || c0 > c1) return;
    const std::int64_t items = by ? std::int64_t{r1} - r0 + 1 : std::int64_t{c1} - c0 + 1;
    const std::int64_t keyPositions = by ? std::int64_t{c1} - c0 + 1 : std::int64_t{r1} - r0 + 1;
    // Without a valid first key nothing is sorted, while an invalid second or third key is merely
    // ignored.
    if (key1 < 0 || key1 >= keyPositions) return;
    std::array<int, 3> keys = {key1, key2 >= 0 && key2 < keyPositions ? key2 : -1,
                               key3 >= 0 && key3 < keyPositions ? key3 : -1};
    const std::array<int, 3> orders = {order1, order2, order3};
    const CellAddress first = makeAddress(r0, c0), last = makeAddress(r1, c1);

    // Key cells by item; pointers hold until the cells move below.
    const auto n = static_cast<std::size_t>(items);
    std::array<std::vector<const ACell*>, 3> keyCells;
    for (std::size_t k = 0; k < 3; ++k)
        if (keys[k] >= 0) keyCells[k].assign(n, nullptr);
    CellWalk walk;
    // The walk meets existing cells only, so an item without a key cell keeps its null pointer,
    // which _compCells takes as a missing key.
    walkRange(first, last, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const std::uint32_t row = rowOfAddress(cell->address), col = colOfAddress(cell->address);
        const std::size_t item = by ? row - r0 : col - c0;
        const int position = static_cast<int>(by ? col - c0 : row - r0);
        // The loop goes on after a match, because two keys may name the same position.
        for (std::size_t k = 0; k < 3; ++k)
            if (keys[k] == position) keyCells[k][item] = cell;
    }

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (keys[k] < 0) continue;
            const int c = _compCells(keyCells[k][x], keyCells[k][y], orders[k]);
            if (c != 0) return c < 0;
        }
        return false;
    });
    std::vector<std::int64_t> shift(n);
    bool moves = false;
    for (std::size_t position = 0; position < n; ++position) {
        // order is read by new position, shift by old one. Keys 30, 10, 20 ascending give order 1,
        // 2, 0 and shifts of +2, -1, -1.
        shift[order[position]] = static_cast<std::int64_t>(position) - static_cast<std::int64_t>(order[position]);
        moves = moves || position != order[position];
    }
    // A range already in order is left untouched, with no formula marked for recalculation.
    if (!moves) return;

    if (by) {
        permuteRowSpans(first, last, order);
        return;
    }
    // Columns: the cells change hands as they are and are put down at their
    // new places; formulas' relative references move with them.
    std::vector<ACell> moving;
    // This also takes the formulas' entries off the list under their old addresses; placeCells
    // adds them again under the new ones.
    takeCells(first, last, moving);
    for (ACell& cell : moving) {
        const std::uint32_t col = colOfAddress(cell.address);
        const int s = static_cast<int>(shift[col - c0]);
        if (s == 0) continue;
        cell.address = makeAddress(rowOfAddress(cell.address), static_cast<std::uint32_t>(col + s));
        if (cell.hasFormula()) cell.input().offsetBy(0, s, CellAddress::none(), CellAddress::none(), 0, 0);
    }
    // The addresses are final already, hence the zero offsets.
    placeCells(moving, 0, 0, false);
    noteStructureChanged();
}

// Expects sorted corners and, for each row of the range, one entry in order: the old row index
// that goes to that position. Cells keep their columns, so each span stays sorted and can move as
// one piece; cells outside the columns stay put.
void Cells::permuteRowSpans(CellAddress first, CellAddress last, const std::vector<std::size_t>& order) {
    const std::uint32_t r0 = rowOfAddress(first), r1 = rowOfAddress(last);
    const std::uint32_t c0 = colOfAddress(first), c1 = colOfAddress(last);
    const auto before = [](const ACell& cell, std::uint32_t column) { return colOfAddress(cell.address) < column; };
    const auto after = [](std::uint32_t column, const ACell& cell) { return column < colOfAddress(cell.address); };
    // The capacity a row's record states only grows, as when cells are made.
    const auto insertSpan = [this](_rowHeader& header, std::size_t index, const ACell* span, std::size_t length) {
        // Doubling starts from the capacity recorded before the insertion: a row recorded as 4
        // that comes to hold 9 cells ends at 16.
        int recorded = recordedCapacity(header);
        for (std::size_t k = 0; k < length; ++k)
            header.cells.insert(header.cells.begin() + static_cast<std::ptrdiff_t>(index + k), span[k]);
        while (header.count() > recorded) recorded *= 2;
        setRecordedCapacity(header, recorded);
    };

    // Out of the rows, span by span; the records change hands as they are.
    std::size_t count = 0;
    for (std::size_t r = firstRowIndexFrom(r0); r < rows_.size() && static_cast<std::uint32_t>(rows_[r].row) <= r1; ++r) {
        auto& cells = rows_[r].cells;
        count += static_cast<std::size_t>(std::upper_bound(cells.begin(), cells.end(), c1, after) -
                                          std::lower_bound(cells.begin(), cells.end(), c0, before));
    }
    std::vector<ACell> moving;
    moving.reserve(count);
    // Both are indexed by old row; a length of 0 marks a row with no cells in the range.
    std::vector<std::size_t> spanBegin(order.size() + 1, 0), spanLength(order.size(), 0);
    // Must come before the addresses change, since the entries are found by address.
    formulas_.removeInRange(first, last);
    for (std::size_t r = firstRowIndexFrom(r0); r < rows_.size() && static_cast<std::uint32_t>(rows_[r].row) <= r1; ++r) {
        auto& cells = rows_[r].cells;
        const auto from = std::lower_bound(cells.begin(), cells.end(), c0, before);
        const auto to = std::upper_bound(from, cells.end(), c1, after);
        if (from == to) continue;
        const std::size_t item = static_cast<std::uint32_t>(rows_[r].row) - r0;
        spanBegin[item] = moving.size();
        spanLength[item] = static_cast<std::size_t>(to - from);
        moving.insert(moving.end(), from, to);
        const int recorded = recordedCapacity(rows_[r]);
        // The header stays even when its row is emptied, so the row indices of this loop hold and
        // findRow can meet it again below.
        cells.erase(from, to);
        setRecordedCapacity(rows_[r], recorded);
        ++stamp_;
    }

    // Back in at their new rows, one span a row.
    std::vector<CellAddress> formulas;
    for (std::size_t position = 0; position < order.size(); ++position) {
        const std::size_t item = order[position];
        if (spanLength[item] == 0) continue;
        const auto row = static_cast<std::uint32_t>(r0 + position);
        // The row from index 2 going to position 0 gives -2.
        const int s = static_cast<int>(static_cast<std::int64_t>(position) - static_cast<std::int64_t>(item));
        ACell* span = moving.data() + spanBegin[item];
        for (std::size_t k = 0; k < spanLength[item]; ++k) {
            ACell& cell = span[k];
            cell.address = makeAddress(row, colOfAddress(cell.address));
            cell.theFlags.setKeep(1);
            cell.resetBleed();
            if (cell.hasFormula()) {
                if (s != 0) cell.input().offsetBy(s, 0, CellAddress::none(), CellAddress::none(), 0, 0);
                // Stale even where s is 0, since cells the formula refers to may have moved.
                cell.setRecalc(kRecalcStale);
                formulas.push_back(cell.address);
            }
        }
        _rowHeader* header = findRow(static_cast<int>(row));
        if (!header) {
            // A row without cells yet: made with the span's first cell.
            ACell* slot = newCell(span[0].address);
            // What newCell set up is released before the moved record overwrites it.
            slot->free();
            *slot = span[0];
            // Looked up only now, as the row came into being with newCell. The first cell is in
            // place, so the rest of the span follows it.
            header = findRow(static_cast<int>(row));
            insertSpan(*header, header->cells.size(), span + 1, spanLength[item] - 1);
        } else {
            auto& cells = header->cells;
            // The range's own cells are gone from the row, so this index falls between those left
            // of c0 and those right of c1.
            const auto index = std::lower_bound(cells.begin(), cells.end(), c0, before) - cells.begin();
            insertSpan(*header, static_cast<std::size_t>(index), span, spanLength[item]);
            // The neighbours' spill must be worked out again.
            if (index > 0) cells[static_cast<std::size_t>(index - 1)].resetBleed();
            const auto next = static_cast<std::size_t>(index) + spanLength[item];
            if (next < cells.size()) cells[next].resetBleed();
        }
        ++stamp_;
    }
    // The records now live in the rows.
    moving.clear();
    // Added only once every span is in place, so each address listed has its cell.
    formulas_.addAll(formulas);
    noteStructureChanged();
}

}  // namespace vorn
