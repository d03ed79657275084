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
bool holdsNumber(const ACell& cell) { return cell.value.type == kValueNumber || cell.value.type == kValueDate; }
double numberOf(const ACell& cell) { return holdsNumber(cell) ? cell.value.number : 0.0; }
const char* textOf(const ACell& cell) {
    const char* text = cell.getValueString();
    return text ? text : "";
}

}  // namespace

void Cells::sortRange(CellAddress& first, CellAddress& second) { vorn::sortRange(first, second); }

int Cells::_compCells(const ACell* a, const ACell* b, int descending) {
    int order = 0;
    if (a && b) {
        if (holdsNumber(*a) || holdsNumber(*b)) {
            const double x = numberOf(*a), y = numberOf(*b);
            order = x < y ? -1 : x > y ? 1 : 0;
        } else if (a->value.type == kValueString || b->value.type == kValueString) {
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

void Cells::sortRange(CellAddress start, CellAddress end, int by, int key1, int order1, int key2, int order2,
                      int key3, int order3, int hasTitles) {
    if (start.isNone() || end.isNone()) return;
    start = plainAddress(start);
    end = plainAddress(end);
    sortRange(start, end);
    std::uint32_t r0 = rowOfAddress(start), c0 = colOfAddress(start);
    const std::uint32_t r1 = std::min<std::uint32_t>(rowOfAddress(end), std::max(sheetDefaults_.numRows, 1) - 1);
    const std::uint32_t c1 = std::min<std::uint32_t>(colOfAddress(end), std::max(sheetDefaults_.numCols, 1) - 1);
    if (hasTitles) (by ? r0 : c0) += 1;
    if (r0 > r1 || c0 > c1) return;
    const std::int64_t items = by ? std::int64_t{r1} - r0 + 1 : std::int64_t{c1} - c0 + 1;
    const std::int64_t keyPositions = by ? std::int64_t{c1} - c0 + 1 : std::int64_t{r1} - r0 + 1;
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
    walkRange(first, last, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const std::uint32_t row = rowOfAddress(cell->address), col = colOfAddress(cell->address);
        const std::size_t item = by ? row - r0 : col - c0;
        const int position = static_cast<int>(by ? col - c0 : row - r0);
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
        shift[order[position]] = static_cast<std::int64_t>(position) - static_cast<std::int64_t>(order[position]);
        moves = moves || position != order[position];
    }
    if (!moves) return;

    // The cells change hands as they are and are put down at their new
    // places; formulas' relative references move with them.
    std::vector<ACell> moving;
    takeCells(first, last, moving);
    for (ACell& cell : moving) {
        const std::uint32_t row = rowOfAddress(cell.address), col = colOfAddress(cell.address);
        const int s = static_cast<int>(shift[by ? row - r0 : col - c0]);
        if (s == 0) continue;
        cell.address = by ? makeAddress(static_cast<std::uint32_t>(row + s), col)
                          : makeAddress(row, static_cast<std::uint32_t>(col + s));
        if (cell.hasFormula())
            cell.input.offsetBy(by ? s : 0, by ? 0 : s, CellAddress::none(), CellAddress::none(), 0, 0);
    }
    placeCells(moving, 0, 0, false);
    noteStructureChanged();
}

}  // namespace vorn
