// Reference upkeep changes the compiled program only; the text follows
// lazily (InputRedo.cpp), so a move touching many formulas rebuilds no text.
#include "engine/Cells.h"
#include "formula/Input.h"
#include "formula/ProgramOffset.h"

namespace vorn {

namespace {

bool keyFits(const Input& input, std::uint16_t key) {
    return key == 0 || (input.myCells && input.myCells->sheetKey() == key);
}

}  // namespace

void Input::offsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks) {
    if (!hasProgram() || !keyFits(*this, key)) return;
    vorn::offsetBy(rpnStack, static_cast<std::size_t>(formulaLen()), dRow, dCol, c1, c2, key, withLinks);
    setNeedsRedo(true);
}

bool Input::offsetInRangeBy(CellAddress c1, CellAddress c2, std::uint16_t key, int dRow, int dCol,
                            int withLinks) {
    if (!hasProgram() || !keyFits(*this, key)) return false;
    if (!vorn::offsetInRangeBy(rpnStack, static_cast<std::size_t>(formulaLen()), c1, c2, key, dRow, dCol,
                               withLinks))
        return false;
    setNeedsRedo(true);
    return true;
}

bool Input::growRange(CellAddress c1, CellAddress c2, std::uint16_t key) {
    if (!hasProgram() || !keyFits(*this, key)) return false;
    if (!vorn::growRange(rpnStack, static_cast<std::size_t>(formulaLen()), c1, c2, key)) return false;
    setNeedsRedo(true);
    return true;
}

}  // namespace vorn
