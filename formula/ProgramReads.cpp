#include "formula/ProgramReads.h"

#include "engine/AddressMoves.h"
#include "formula/RpnInstruction.h"

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

// Rows of the name tables whose result depends on more than their operands.
bool volatileOpcode(int opcode) {
    switch (opcode) {
    case kOpLabel:      // label references: the label table can change
    case kOpLabelCall:
    case kOpVariable:   // macro variables
    case 33:            // RAND
    case 66:            // INDIRECT, @@
    case 83:            // SAME: another cell's formula
    case 85:            // TODAY
    case 91:            // NOW
    case 93:            // CELL
    case 99:            // CELLPOINTER
    case 126:           // FILENAME
    case 127:           // PATHNAME
    case 147:           // BEEPIF
    case 148:           // MESSAGEIF, SIGNAL
    case 154:           // SETCOLOR
    case 155:           // SETBKGCOLOR
    case 156:           // SETALTCOLOR
    case 157:           // HISTOGRAM
    case 165:           // CURRENTVALUE
    case 166:           // CURRENTNUMBER
    case 185:           // ADDRESS
    case 186:           // RANGE
    case 309:           // GETINPUT
    case 340:           // DIDCHANGE
        return true;
    default:
        return opcode > kMaxOpcode || opcode < 0;
    }
}

ProgramRead areaOf(CellAddress a, CellAddress b) {
    ProgramRead read;
    read.first = plainAddress(a);
    read.second = plainAddress(b);
    sortRange(read.first, read.second);
    return read;
}

// A sheet text that names a sheet of another workbook (or may read a file).
bool namesOtherBook(const char* text) {
    return text[0] == '[' || std::strstr(text, "//") != nullptr;
}

}  // namespace

ProgramReads programReads(const std::uint8_t* program, std::size_t length) {
    ProgramReads result;
    programReads(program, length, result);
    return result;
}

void programReads(const std::uint8_t* program, std::size_t length, ProgramReads& result) {
    result.reads.clear();
    result.isVolatile = false;
    if (!program) return;
    // Offsets of the two instructions before the one at hand.
    std::size_t before = length, beforeThat = length;
    bool lastPushedRead = false;
    std::size_t pos = 0;
    while (true) {
        const std::size_t size = rpnInstructionSize(program, length, pos);
        if (size == 0) {
            result.isVolatile = true;
            return;
        }
        const std::uint8_t* instruction = program + pos;
        const int opcode = readRpnHeader(instruction).opcode;
        if (opcode == kOpEnd) return;
        bool pushedRead = false;
        if (opcode == kOpAddress) {
            const RpnAddressOperand a = readRpnAddress(instruction);
            if (!a.address.isNone()) {
                result.reads.push_back(areaOf(a.address, a.address));
                pushedRead = true;
            }
        } else if (opcode == kOpRange) {
            const RpnRangeOperand r = readRpnRange(instruction);
            if (!r.first.isNone() && !r.second.isNone()) {
                result.reads.push_back(areaOf(r.first, r.second));
                pushedRead = true;
            }
        } else if (opcode == kOpSheetLink) {
            // Only a constant sheet text right before the reference names a
            // sheet the program text tells.
            const bool constantSheet = lastPushedRead && beforeThat < length &&
                                       readRpnHeader(program + beforeThat).opcode == kOpString;
            const char* text = constantSheet ? rpnText(program + beforeThat) : nullptr;
            if (!text || namesOtherBook(text)) {
                result.isVolatile = true;
            } else {
                result.reads.back().sheet = text;
                result.reads.back().linked = true;
            }
        } else if (volatileOpcode(opcode)) {
            result.isVolatile = true;
        }
        lastPushedRead = pushedRead;
        beforeThat = before;
        before = pos;
        pos += size;
    }
}

}  // namespace vorn
