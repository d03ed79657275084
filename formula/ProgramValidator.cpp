/*
 * Walks a compiled program from its first instruction to its end instruction and reports the first
 * fault found. Two opcode sets, built on first use from the name tables plus a few opcodes added
 * by hand, decide what each kind of program may hold. The walk checks each header before its
 * operand and takes the step to the next instruction from rpnInstructionSize, so addresses and
 * ranges are decoded only once their bytes are known to lie in the block.
 */
#include "formula/ProgramValidator.h"

#include "formula/NameTables.h"
#include "formula/RpnInstruction.h"
#include "formula/ScriptNameTables.h"

#include <bitset>

namespace vorn {

namespace {

using OpcodeSet = std::bitset<kMaxOpcode + 1>;

template <typename Row>
void addTable(OpcodeSet& set, const Row* table) {
    // The table must finish with an end row, as nothing else stops the loop. Opcodes outside the
    // set are skipped because bitset::set throws on them.
    for (const Row* row = table; !isEndRow(*row); ++row)
        if (row->opcode >= 0 && row->opcode <= kMaxOpcode) set.set(static_cast<std::size_t>(row->opcode));
}

OpcodeSet makeCellOpcodes() {
    OpcodeSet set;
    for (int op = kOpParen; op <= kOpEnd; ++op) set.set(static_cast<std::size_t>(op));
    set.set(kOpLabelCall);
    // Inverting a range has a handler in the interpreter but no name.
    set.set(158);
    addTable(set, funcs);
    addTable(set, consts);
    addTable(set, oprs);
    return set;
}

OpcodeSet makeStatementOpcodes() {
    // Starting from the cell set makes the statement set a superset of it, and isMacroOnlyOpcode
    // is the difference between the two.
    OpcodeSet set = makeCellOpcodes();
    set.set(kOpVariable);
    set.set(kOpAssign);
    addTable(set, scriptFuncs);
    addTable(set, scriptConsts);
    addTable(set, scriptOprs);
    return set;
}

const OpcodeSet& opcodesOf(ProgramKind kind) {
    static const OpcodeSet cell = makeCellOpcodes();
    static const OpcodeSet statement = makeStatementOpcodes();
    return kind == ProgramKind::cell ? cell : statement;
}

// Corners a sheet can hold have bit 31 of both words clear; anything else
// would make the stored double a NaN or a negative number.
bool isSheetAddress(CellAddress a) { return ((a.rowWord() | a.colWord()) & 0x80000000u) == 0; }

}  // namespace

bool isKnownOpcode(int opcode, ProgramKind kind) {
    // The bounds come first: a header's opcode is signed, and a negative one cast to size_t would
    // make test throw.
    return opcode >= 0 && opcode <= kMaxOpcode && opcodesOf(kind).test(static_cast<std::size_t>(opcode));
}

bool isMacroOnlyOpcode(int opcode) {
    return isKnownOpcode(opcode, ProgramKind::statement) && !isKnownOpcode(opcode, ProgramKind::cell);
}

const char* programFault(const std::uint8_t* block, std::size_t len, std::size_t* at, ProgramKind kind) {
    std::size_t pos = 0;
    auto fault = [&](const char* what) {
        if (at) *at = pos;
        return what;
    };
    if (!block || len == 0) return fault("program is empty");
    if (len > kMaxProgramLength) return fault("program is longer than 65535 bytes");
    while (true) {
        if (pos % 2 != 0) return fault("instruction at an odd offset");
        // pos never passes len, since a step is taken only when the whole instruction fits, so
        // this subtraction cannot wrap. A block used up without an end instruction stops here.
        if (len - pos < kRpnHeaderSize) return fault("program has no end instruction");
        const RpnInstruction header = readRpnHeader(block + pos);
        if (!isKnownOpcode(header.opcode, kind))
            return fault(isMacroOnlyOpcode(header.opcode) ? "macro command in a cell's program" : "unknown opcode");
        if (header.count < 0) return fault("negative argument count");
        const std::size_t size = rpnInstructionSize(block, len, pos);
        if (size == 0) return fault("operand runs past the end of the program");
        if (header.opcode == kOpEnd) {
            // Both the end header and the trailer are counted from pos: a program of one number is
            // 16 + 8 + 8 = 32 bytes, its end instruction at 16 with 16 bytes left.
            if (len - pos != kRpnEndSize + kRpnTrailerSize)
                return fault("end instruction is not followed by exactly eight bytes");
            break;
        }
        if (header.opcode == kOpAddress) {
            // The no-cell address is a reference lost to a move ("!ADRS").
            const CellAddress a = readRpnAddress(block + pos).address;
            if (!a.isNone() && !isSheetAddress(a)) return fault("invalid cell address");
        } else if (header.opcode == kOpRange) {
            const RpnRangeOperand r = readRpnRange(block + pos);
            // A range counts as lost only when both corners are gone; with one corner gone, both
            // still have to pass isSheetAddress.
            const bool lost = r.first.isNone() && r.second.isNone();
            if (!lost && (!isSheetAddress(r.first) || !isSheetAddress(r.second)))
                return fault("invalid range corner");
        }
        pos += size;
    }
    if (at) *at = 0;
    return nullptr;
}

}  // namespace vorn
