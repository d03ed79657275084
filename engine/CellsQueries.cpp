// Small questions about one cell, and the font style given to every cell.
#include "engine/Cells.h"

#include <unordered_map>

namespace vorn {

std::string Cells::typeForCell(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    if (!cell) return "B";
    if (cell->hasFormula()) return "F";
    switch (cell->getValueType()) {
    case kValueString: return "S";
    case kValueNumber: return "N";
    case kValueError: return cell->value.error != 0 ? "E" : "B";
    default: return "B";
    }
}

int Cells::getWrap(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    return cell ? static_cast<int>(cell->getFormat().otherInfo2.wrap()) : 0;
}

int Cells::getRunScriptAfterEntry(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    return cell ? static_cast<int>(cell->getFormat().otherInfo2.runScriptAfterEntry()) : 0;
}

std::string Cells::getCopyOfInput(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    const char* text = cell ? cell->input.getString() : nullptr;
    return text ? std::string(text) : std::string();
}

void Cells::setAllCellsToFontStyle(int style) {
    // Entries of the format table never change once added, so each entry in
    // use gets one styled copy, which every cell of that entry then takes.
    std::unordered_map<int, int> styled;
    for (auto& header : rows_)
        for (ACell& cell : header.cells) {
            cell.resetBleed();
            auto [entry, isNew] = styled.try_emplace(cell.format, 0);
            if (isNew) {
                Format copy = formats_.at(cell.format);
                copy.fontStyle(style, fonts_);
                entry->second = formats_.addFormat(copy);
            }
            cell.format = entry->second;
            cell.setDisplayString(cell.getFormat().displayFormat);
        }
    noteEdit();
}

}  // namespace vorn
