#pragma once
// What a compiled program reads, as far as the program text tells: the cells
// and ranges its operands name (on the formula's own sheet, or on a sheet
// named by a constant text through the sheet-link operator), and whether its
// result can change without any of them changing (a volatile program: the
// clock, random numbers, references built from text, labels, other cells'
// formulas, the colour and signal functions, macro variables, sheet names
// that are computed).

#include "engine/CellAddress.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vorn {

struct ProgramRead {
    // Sorted corners, absolute marks dropped; equal for a single cell.
    CellAddress first{};
    CellAddress second{};
    // The sheet text of a sheet link, inside the program read; empty for
    // the formula's own sheet.
    std::string_view sheet;
    bool linked = false;
};

struct ProgramReads {
    std::vector<ProgramRead> reads;
    bool isVolatile = false;
};

// Reads the program of length bytes up to its end instruction; a program
// that does not walk to its end is volatile. The sheet texts found are the
// program's own: they last as long as it does.
ProgramReads programReads(const std::uint8_t* program, std::size_t length);
// The same into out, whose room is kept for the next program.
void programReads(const std::uint8_t* program, std::size_t length, ProgramReads& out);

}  // namespace vorn
