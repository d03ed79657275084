#include "formula/ProgramOffset.h"

#include "engine/AddressMoves.h"
#include "formula/RpnInstruction.h"

namespace vorn {

namespace {

bool followedByLink(const std::uint8_t* program, std::size_t length, std::size_t next) {
    return next + kRpnHeaderSize <= length && readRpnHeader(program + next).opcode == kOpSheetLink;
}

}  // namespace

void offsetBy(std::uint8_t* program, std::size_t length, int dRow, int dCol, CellAddress first, CellAddress second,
              std::uint16_t key, int withLinks) {
    if (!program) return;
    std::size_t pos = 0;
    while (true) {
        const std::size_t size = rpnInstructionSize(program, length, pos);
        if (size == 0) return;
        std::uint8_t* instruction = program + pos;
        const int opcode = readRpnHeader(instruction).opcode;
        if (opcode == kOpEnd) return;
        const bool moves = withLinks || !followedByLink(program, length, pos + size);
        if (opcode == kOpAddress) {
            RpnAddressOperand a = readRpnAddress(instruction);
            if ((key == 0 || a.key == key) && moves) {
                a.address = offsetAddress(a.address, dRow, dCol, first, second);
                writeRpnAddress(instruction, a);
            }
        } else if (opcode == kOpRange) {
            RpnRangeOperand r = readRpnRange(instruction);
            if ((key == 0 || r.key == key) && moves) {
                r.first = offsetAddress(r.first, dRow, dCol, first, second);
                r.second = offsetAddress(r.second, dRow, dCol, first, second);
                writeRpnRange(instruction, r);
            }
        }
        pos += size;
    }
}

}  // namespace vorn
