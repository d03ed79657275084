/*
 * Changes the case of the plain strings in a range, first collecting the cells and then rewriting
 * those whose text differs.
 */
#include "engine/CaseConversion.h"
#include "engine/Cells.h"

#include <string>
#include <vector>

namespace vorn {

void Cells::convertCase(CellAddress s, CellAddress e, int mode) {
    if (s.isNone() || e.isNone() || mode < kUpperCase || mode > kTitleCase) return;
    // Setting a string may move the cell's data; the walk only collects.
    std::vector<ACell*> texts;
    CellWalk walk;
    walkRange(s, e, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next())
        if (!cell->hasFormula() && cell->getValueString()) texts.push_back(cell);
    for (ACell* cell : texts) {
        // The case is changed in a copy, so the comparison below can leave alone a cell that
        // already has the wanted case.
        std::string text = cell->getValueString();
        vorn::convertCase(text, mode);
        if (text != cell->getValueString()) cell->setString(text.c_str());
    }
    noteStructureChanged();
}

}  // namespace vorn
