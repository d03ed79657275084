// Random valid programs, run on a small sheet: every opcode with any
// argument count and any operands must end in a value, never in a read or
// write out of bounds (the sanitizers watch), with the stack left empty.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "formula/EvalContext.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"
#include "formula/Stack.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends one instruction header with a free argument count; any operand bytes are left for the
// caller to append.
void header(Bytes& out, int opcode, int count) {
    const std::size_t at = out.size();
    out.resize(at + kRpnHeaderSize);
    writeRpnHeader(out.data() + at, {static_cast<std::int16_t>(opcode), 0, 0, static_cast<std::int16_t>(count)});
}

// Growing the buffer zero-fills it, so whatever paddedTextSize adds beyond the characters stays
// zero.
void text(Bytes& out, const std::string& t) {
    const std::size_t at = out.size();
    out.resize(at + paddedTextSize(t.size()));
    std::copy(t.begin(), t.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// Picks from A1 to D6, which takes in the filled cells, empty ones and the target C4 itself, so a
// program can refer to the cell it runs in. One row in four is marked absolute; columns stay
// relative.
CellAddress smallAddress(std::mt19937& random) {
    return makeAddress(random() % 6 | (random() % 4 == 0 ? kAbsoluteBit : 0), random() % 4);
}

// Strings together up to 24 well-formed instructions without balancing the stack: an operator may
// find too few operands, or leave values over. Only the encoding has to be valid.
Bytes randomProgram(std::mt19937& random) {
    Bytes out;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
        const int pick = static_cast<int>(random() % 10);
        // One count in five ranges up to 69, far beyond what most argument lists hold; the rest
        // are 0 to 3.
        const int count = random() % 5 == 0 ? static_cast<int>(random() % 70) : static_cast<int>(random() % 4);
        if (pick == 0) {
            header(out, kOpNumber, 0);
            // The operand writers take the start of the instruction, not of the operand, hence the
            // step back over the header. The pointer is formed after the resize, which may move
            // the buffer.
            const std::size_t at = out.size() - kRpnHeaderSize;
            out.resize(out.size() + 8);
            const double values[] = {0, 1, -2.5, 1e306, 0.5, 3};
            writeRpnNumber(out.data() + at, values[random() % 6]);
        } else if (pick == 1) {
            header(out, kOpString, 0);
            text(out, std::string(random() % 5, 'a' + static_cast<char>(random() % 3)));
        } else if (pick == 2) {
            header(out, kOpAddress, 0);
            const std::size_t at = out.size() - kRpnHeaderSize;
            out.resize(out.size() + 14);
            writeRpnAddress(out.data() + at, {smallAddress(random), 0, kCompiledCacheWord});
        } else if (pick == 3) {
            header(out, kOpRange, 0);
            const std::size_t at = out.size() - kRpnHeaderSize;
            out.resize(out.size() + 18);
            // The corners are drawn independently, so the second may lie above or left of the
            // first.
            writeRpnRange(out.data() + at, {smallAddress(random), smallAddress(random), 0});
        } else if (pick == 4) {
            const int opcode = random() % 3 == 0 ? kOpLabel : (random() % 2 ? kOpLabelCall : kOpVariable);
            header(out, opcode, count);
            text(out, "name");
            // Of the three name opcodes only kOpLabel carries a constraints block after its text.
            if (opcode == kOpLabel) out.resize(out.size() + kRpnConstraintsSize, 0xFF);
        } else if (pick == 5) {
            header(out, 83, count % 3);  // SAME(
        } else {
            header(out, static_cast<int>(random() % (kMaxOpcode + 1)), count);
            // Operand opcodes picked at random here would need operands.
            const int opcode = readRpnHeader(out.data() + out.size() - kRpnHeaderSize).opcode;
            // A drawn kOpEnd is dropped too, as it would end the program early. The round then
            // adds nothing, so a program can be shorter than the drawn length.
            if (opcode == kOpNumber || opcode == kOpString || opcode == kOpRange || opcode == kOpAddress ||
                opcode == kOpLabel || opcode == kOpLabelCall || opcode == kOpVariable || opcode == kOpEnd)
                out.resize(out.size() - kRpnHeaderSize);
        }
    }
    header(out, kOpEnd, 0);
    out.resize(out.size() + kRpnTrailerSize, 0);
    return out;
}

}  // namespace

// The fixed seed lets a failing round be repeated.
TEST(InterpreterFuzz, RandomProgramsEndInAValue) {
    std::mt19937 random(20240501);
    Cells cells;
    cells.init();
    const char* entries[][2] = {{"A1", "5"}, {"B1", "text"}, {"A2", "=A1*2"}, {"B2", "=A2&\"x\""},
                                {"C3", "=SAME(A2)"}, {"A4", "=1/0"}, {"D5", "25/12/1999"}};
    for (const auto& entry : entries) {
        CellAddress at;
        ASSERT_GT(isCellNum(entry[0], at, 0), 0);
        cells.setCellString(at, entry[1], 0, nullptr, nullptr, 0);
    }
    const CellAddress target = makeAddress(3, 2);  // C4
    int valid = 0;
    for (int i = 0; i < 4000; ++i) {
        Bytes program = randomProgram(random);
        // Checks the generator itself: a program the validator refuses would say nothing about the
        // interpreter.
        ASSERT_EQ(programFault(program.data(), program.size(), nullptr, ProgramKind::statement), nullptr);
        ++valid;
        ACell* cell = cells.newCell(target);
        // The cell only borrows these bytes, so the vector must outlive the run.
        cell->input().setRpn(program.data(), static_cast<int>(program.size()));
        // Every seventh round runs without dereferencing, where a reference may be stored as the
        // result.
        cell->executeRpn(&cells, i % 7 != 0);
        cell = cells.findCell(target);
        ASSERT_GE(cell->value().type, kValueNumber);
        ASSERT_LE(cell->value().type, kValueDate);
        EXPECT_EQ(evalDepth, -1);
        EXPECT_EQ(contextAtDepth(0).stack->top, 0);
        // Detaches the borrowed program before the vector is destroyed at the end of the round.
        cell->input().setRpn(nullptr, 0);
        cell->resultValue().free();
    }
    EXPECT_EQ(valid, 4000);
    cells.free();
}

}  // namespace vorn
