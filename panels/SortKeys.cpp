/*
 * Reads sort keys as cell addresses, checks them against the range to sort and turns them into
 * offsets from its corner. sortKeyCell does the reading for the other two functions; sortKeyOffset
 * does no check against the range's far corner, so firstWrongSortKey belongs before it.
 */
#include "panels/SortKeys.h"

#include "engine/AddressMoves.h"
#include "engine/ReferenceText.h"

#include <algorithm>

namespace vorn {

CellAddress sortKeyCell(const std::string& text) {
    CellAddress cell = CellAddress::none();
    if (text.empty() || !isCellNum(text, cell, 0)) return CellAddress::none();
    return cell;
}

int firstWrongSortKey(const std::array<std::string, 3>& keys, CellAddress ul, CellAddress lr) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Only keys 2 and 3 may be skipped; an empty key 1 reads as none below and returns 1.
        if (i > 0 && keys[i].empty()) continue;
        const CellAddress cell = sortKeyCell(keys[i]);
        if (cell.isNone() || !cellInRange(cell, ul, lr)) return static_cast<int>(i) + 1;
    }
    return 0;
}

int sortKeyOffset(const std::string& text, CellAddress ul, int by) {
    const CellAddress cell = sortKeyCell(text);
    if (cell.isNone()) return -1;
    const std::int64_t offset = by == 0 ? rowOfAddress(cell) - rowOfAddress(ul) : colOfAddress(cell) - colOfAddress(ul);
    // A key above or left of the corner gives 0, leaving -1 to mean only that no cell was read.
    return static_cast<int>(std::max<std::int64_t>(offset, 0));
}

}  // namespace vorn
