// Small questions about one cell: its kind, wrap, run-script flag and input.
#include "engine/Cells.h"

namespace vorn {

// A formula is reported as "F" whatever its result, so the value type matters only for cells
// without one. A missing cell and the none address both count as "B".
std::string Cells::typeForCell(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    if (!cell) return "B";
    if (cell->hasFormula()) return "F";
    switch (cell->getValueType()) {
    case kValueString: return "S";
    case kValueNumber: return "N";
    // An error value with code 0 is reported as blank.
    case kValueError: return cell->value().error != 0 ? "E" : "B";
    default: return "B";
    }
}

// Gives 0 for a missing cell too.
int Cells::getWrap(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    return cell ? static_cast<int>(cell->getFormat().otherInfo2.wrap()) : 0;
}

int Cells::getRunScriptAfterEntry(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    return cell ? static_cast<int>(cell->getFormat().otherInfo2.runScriptAfterEntry()) : 0;
}

// The empty string stands for a missing cell as well as for one without input text.
std::string Cells::getCopyOfInput(CellAddress address) {
    ACell* cell = address.isNone() ? nullptr : findCell(address);
    const char* text = cell ? cell->input().getString() : nullptr;
    return text ? std::string(text) : std::string();
}

}  // namespace vorn
