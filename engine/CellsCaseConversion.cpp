/*
 * Converts the case of string values across a range, skipping formula cells and rewriting a cell
 * only when its text really changes.
 */
#include "engine/CaseConversion.h"
#include "engine/Cells.h"

#include <string>

namespace vorn {

void Cells::convertCase(CellAddress s, CellAddress e, int mode) {
    if (s.isNone() || e.isNone()) return;
    CellWalk walk;
    walkRange(s, e, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const char* text = cell->getValueString();
        if (!text || cell->hasFormula()) continue;
        std::string converted(text);
        vorn::convertCase(converted, mode);
        if (converted != text) cell->setString(converted.c_str());
    }
    // Runs after every walk, even when no text changed.
    noteStructureChanged();
}

}  // namespace vorn
