/*
 * Rewrites or inspects the cell references inside a compiled program without changing its length.
 * Every public function goes through forEachReference, which steps from instruction to
 * instruction, applies the sheet-key and link rules and hands each remaining address or range
 * operand to a callback. The callback reads the operand into a struct, tests or changes it and,
 * when it has changed, writes it back to the same bytes.
 */
#include "formula/ProgramOffset.h"

#include "engine/AddressMoves.h"
#include "formula/RpnInstruction.h"

namespace vorn {

namespace {

// Checks that a whole header fits before reading it, so a reference at the very end of the block
// counts as not linked.
bool followedByLink(const std::uint8_t* program, std::size_t length, std::size_t next) {
    return next + kRpnHeaderSize <= length && readRpnHeader(program + next).opcode == kOpSheetLink;
}

// Calls visit(instruction, opcode) for every address and range operand of the
// program that the key and link rules let through.
template <class Visit>
void forEachReference(std::uint8_t* program, std::size_t length, std::uint16_t key, int withLinks, Visit visit) {
    if (!program) return;
    std::size_t pos = 0;
    while (true) {
        // Taken before the visit rewrites the instruction. Callbacks must leave the opcode and
        // size as they are, or the walk would lose its place.
        const std::size_t size = rpnInstructionSize(program, length, pos);
        if (size == 0) return;
        std::uint8_t* instruction = program + pos;
        const int opcode = readRpnHeader(instruction).opcode;
        if (opcode == kOpEnd) return;
        if (opcode == kOpAddress || opcode == kOpRange) {
            const std::uint16_t own =
                opcode == kOpAddress ? readRpnAddress(instruction).key : readRpnRange(instruction).key;
            // The instruction after the operand is looked at only when linked references are to be
            // left out.
            const bool moves = withLinks || !followedByLink(program, length, pos + size);
            if ((key == 0 || own == key) && moves) visit(instruction, opcode);
        }
        pos += size;
    }
}

}  // namespace

// The corners of a range move independently, so a range with one absolute and one relative corner
// can change its size.
void offsetBy(std::uint8_t* program, std::size_t length, int dRow, int dCol, CellAddress first, CellAddress second,
              std::uint16_t key, int withLinks) {
    forEachReference(program, length, key, withLinks, [&](std::uint8_t* instruction, int opcode) {
        if (opcode == kOpAddress) {
            RpnAddressOperand a = readRpnAddress(instruction);
            a.address = offsetAddress(a.address, dRow, dCol, first, second);
            writeRpnAddress(instruction, a);
        } else {
            RpnRangeOperand r = readRpnRange(instruction);
            r.first = offsetAddress(r.first, dRow, dCol, first, second);
            r.second = offsetAddress(r.second, dRow, dCol, first, second);
            writeRpnRange(instruction, r);
        }
    });
}

bool offsetInRangeBy(std::uint8_t* program, std::size_t length, CellAddress first, CellAddress second,
                     std::uint16_t key, int dRow, int dCol, int withLinks) {
    bool moved = false;
    forEachReference(program, length, key, withLinks, [&](std::uint8_t* instruction, int opcode) {
        if (opcode == kOpAddress) {
            RpnAddressOperand a = readRpnAddress(instruction);
            // Leaves only the callback; the walk goes on to the next operand.
            if (!cellInRange(a.address, first, second)) return;
            a.address = offsetAllAddress(a.address, dRow, dCol);
            writeRpnAddress(instruction, a);
            moved = true;
        } else {
            RpnRangeOperand r = readRpnRange(instruction);
            const bool firstIn = cellInRange(r.first, first, second);
            const bool secondIn = cellInRange(r.second, first, second);
            if (!firstIn && !secondIn) return;
            // A range with one corner inside stretches or shrinks. With rows 5 to 20 moving down
            // by 3, a range over rows 2 to 10 in the same columns becomes 2 to 13.
            if (firstIn) r.first = offsetAllAddress(r.first, dRow, dCol);
            if (secondIn) r.second = offsetAllAddress(r.second, dRow, dCol);
            // A moved corner can pass the one that stayed: if only row 5 of a range over rows 5 to
            // 8 moves down by 10, the corners are 15 and 8 and have to be swapped.
            sortRange(r.first, r.second);
            writeRpnRange(instruction, r);
            moved = true;
        }
    });
    return moved;
}

bool loseReferencesIn(std::uint8_t* program, std::size_t length, CellAddress lost, CellAddress lostEnd,
                      CellAddress source, CellAddress sourceEnd) {
    // Cells in both blocks belonged to the move and are not lost. When rows 1 to 3 move onto rows
    // 2 to 4, only row 4 is destroyed.
    const auto destroyed = [&](CellAddress a) {
        return cellInRange(a, lost, lostEnd) && !cellInRange(a, source, sourceEnd);
    };
    bool any = false;
    forEachReference(program, length, 0, 0, [&](std::uint8_t* instruction, int opcode) {
        if (opcode == kOpAddress) {
            RpnAddressOperand a = readRpnAddress(instruction);
            if (!destroyed(a.address)) return;
            a.address = CellAddress::none();
            writeRpnAddress(instruction, a);
        } else {
            RpnRangeOperand r = readRpnRange(instruction);
            // One surviving corner is enough to keep the whole range as it is.
            if (!destroyed(r.first) || !destroyed(r.second)) return;
            r.first = r.second = CellAddress::none();
            writeRpnRange(instruction, r);
        }
        any = true;
    });
    return any;
}

bool refersInto(const std::uint8_t* program, std::size_t length, CellAddress first, CellAddress second,
                CellAddress other, CellAddress otherEnd) {
    const auto inside = [&](CellAddress a) { return cellInRange(a, first, second) || cellInRange(a, other, otherEnd); };
    bool any = false;
    // The walk only reads: the instructions are not written.
    forEachReference(const_cast<std::uint8_t*>(program), length, 0, 0, [&](std::uint8_t* instruction, int opcode) {
        // The walk cannot be stopped early, so once a hit is found the remaining visits return at
        // once and keep the result.
        if (any) return;
        if (opcode == kOpAddress) {
            any = inside(readRpnAddress(instruction).address);
        } else {
            const RpnRangeOperand r = readRpnRange(instruction);
            // Only corners count: a range over rows 1 to 100 does not refer into a block at rows 5
            // to 10.
            any = inside(r.first) || inside(r.second);
        }
    });
    return any;
}

bool growRange(std::uint8_t* program, std::size_t length, CellAddress first, CellAddress second,
               std::uint16_t key) {
    // Refuses lost references and a block whose last row has reached the limit, where adding one
    // would run past the largest row.
    if (first.isNone() || second.isNone() || rowOfAddress(second) >= static_cast<std::uint32_t>(maxCoord))
        return false;
    bool grown = false;
    forEachReference(program, length, key, 0, [&](std::uint8_t* instruction, int opcode) {
        if (opcode != kOpRange) return;
        RpnRangeOperand r = readRpnRange(instruction);
        if (rowOfAddress(r.first) != rowOfAddress(first) || rowOfAddress(r.second) != rowOfAddress(second)) return;
        // The rows must match exactly, but the columns may be fewer: a range over one column of a
        // three-column block grows too.
        if (colOfAddress(r.first) < colOfAddress(first) || colOfAddress(r.second) > colOfAddress(second)) return;
        // rowOfAddress gives the row without its absolute mark, so the mark is put back from the
        // old corner. With the block ending at row 9, the range now ends at row 10 in the same
        // column.
        r.second = makeAddress((rowOfAddress(second) + 1) | rowIsAbsolute(r.second), r.second.colWord());
        writeRpnRange(instruction, r);
        grown = true;
    });
    return grown;
}

}  // namespace vorn
