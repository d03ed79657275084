// Reference upkeep changes the compiled program only; the text follows
// lazily (InputRedo.cpp), so a move touching many formulas rebuilds no text.
#include "engine/Cells.h"
#include "formula/Input.h"
#include "formula/ProgramOffset.h"

#include <cstring>
#include <vector>

namespace vorn {

namespace {

bool keyFits(const Input& input, std::uint16_t key) {
    return key == 0 || (input.myCells && input.myCells->sheetKey() == key);
}

// Runs a change of the program's bytes that says whether it changed them.
// A shared program is changed on a copy first, so that a change that
// touches nothing (a formula without references) keeps it shared.
template <class Change>
bool changeProgram(Input& input, Change change) {
    const auto length = static_cast<std::size_t>(input.formulaLen());
    if (!input.programShared()) return change(input.writableProgram(), length);
    static thread_local std::vector<std::uint8_t> trial;
    trial.assign(input.rpnStack, input.rpnStack + length);
    if (!change(trial.data(), length)) return false;
    std::memcpy(input.writableProgram(), trial.data(), length);
    return true;
}

}  // namespace

void Input::offsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks) {
    if (!hasProgram() || !keyFits(*this, key)) return;
    changeProgram(*this, [&](std::uint8_t* program, std::size_t length) {
        vorn::offsetBy(program, length, dRow, dCol, c1, c2, key, withLinks);
        // On the trial copy of a shared program: changed when it differs.
        return program == rpnStack || std::memcmp(program, rpnStack, length) != 0;
    });
    setNeedsRedo(true);
}

bool Input::offsetInRangeBy(CellAddress c1, CellAddress c2, std::uint16_t key, int dRow, int dCol,
                            int withLinks) {
    if (!hasProgram() || !keyFits(*this, key)) return false;
    if (!changeProgram(*this, [&](std::uint8_t* program, std::size_t length) {
            return vorn::offsetInRangeBy(program, length, c1, c2, key, dRow, dCol, withLinks);
        }))
        return false;
    setNeedsRedo(true);
    return true;
}

bool Input::growRange(CellAddress c1, CellAddress c2, std::uint16_t key) {
    if (!hasProgram() || !keyFits(*this, key)) return false;
    if (!changeProgram(*this, [&](std::uint8_t* program, std::size_t length) {
            return vorn::growRange(program, length, c1, c2, key);
        }))
        return false;
    setNeedsRedo(true);
    return true;
}

}  // namespace vorn
