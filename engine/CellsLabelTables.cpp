// The label commands that write cells or labels: a table of the workbook's
// labels, and labels named after the texts of a range.
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

void Cells::createLabelTableAt(CellAddress at) {
    if (!bridge_ || at.isNone()) return;
    at = plainAddress(at);
    const std::uint32_t row = rowOfAddress(at), col = colOfAddress(at);
    if (col >= static_cast<std::uint32_t>(maxCoord)) return;
    const int n = bridge_->numberOfLabels();
    for (int i = 0; i < n && std::int64_t{row} + i <= maxCoord; ++i) {
        const std::optional<std::string> name = bridge_->labelAt(i);
        if (!name) break;
        const auto r = static_cast<std::uint32_t>(row + static_cast<std::uint32_t>(i));
        if (ACell* cell = newCell(makeAddress(r, col))) cell->setString(name->c_str());
        // Made empty at once; it stays so when the label's sheet is gone.
        newCell(makeAddress(r, col + 1));
        CellAddress first, last;
        std::uint16_t key = 0;
        if (!bridge_->findLabel(*name, first, last, key)) break;
        std::string text;
        if (first == last) adToStr(first, text);
        else rangeToStr(first, last, text);
        // The table ends at the first label whose sheet is gone.
        Sheet* sheet = bridge_->getSheetForKey(key);
        if (!sheet) break;
        const std::string shown = "\"" + sheet->name.value_or("") + "\"!" + text;
        if (ACell* rangeCell = findCell(makeAddress(r, col + 1))) rangeCell->setString(shown.c_str());
    }
    noteStructureChanged();
}

void Cells::createLabelRange(CellAddress start, CellAddress end, int direction) {
    if (!bridge_ || start.isNone() || end.isNone()) return;
    // Every name is taken before the first label is added, so the walk
    // never runs across a change the workbook makes.
    std::vector<std::pair<std::string, CellAddress>> labels;
    CellWalk walk;
    walkRange(start, end, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const char* text = cell->getValueString();
        if (!text || cell->getValueType() != kValueString) continue;
        std::int64_t row = rowOfAddress(cell->address), col = colOfAddress(cell->address);
        switch (direction) {
        case 0: ++col; break;
        case 1: ++row; break;
        case 2: --col; break;
        case 3: --row; break;
        default: break;
        }
        row = std::clamp<std::int64_t>(row, 0, maxCoord);
        col = std::clamp<std::int64_t>(col, 0, maxCoord);
        labels.emplace_back(text, makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)));
    }
    const std::uint16_t key = sheetKey();
    for (const auto& [name, named] : labels) bridge_->addLabel(name, named, named, key, 0);
}

}  // namespace vorn
