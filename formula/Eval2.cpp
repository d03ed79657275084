// The formula interpreter: runs the compiled program of one cell on the
// evaluation stack of its nesting depth and stores the result as the cell's
// value. A stale formula cell that the program reads is evaluated on the
// spot, one depth deeper; depths are bounded, and a refused evaluation marks
// the cell so that recalculation evaluates it again in a later pass.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "formula/EvalContext.h"
#include "formula/EvalOpcodes.h"
#include "formula/FormulaErrorCode.h"
#include "formula/OpcodeTable.h"
#include "formula/ProgramBlock.h"
#include "formula/ProgramOffset.h"
#include "formula/Stack.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace vorn {

namespace {

// Numbers beyond this magnitude are stored as error 6.
constexpr double kLargestNumber = 1e305;

// The SAME( call level at which another call is refused: 64 calls may nest
// inside one evaluation.
constexpr int kSameLevelLimit = kSameSlots + 1;

CellAddress withoutMarks(CellAddress a) {
    return a.isNone() ? a : makeAddress(rowOfAddress(a), colOfAddress(a));
}

// One run of a program at one depth: the program being read (the cell's
// own, or a copy made by SAME(), the SAME( call level and the copies it owns.
class ProgramRun {
public:
    ProgramRun(PreInit& context, ACell* cell, Cells* cells)
        : context_(context), stack_(*context.stack), cell_(cell), cells_(cells) {}

    ~ProgramRun() {
        // Frees the copies of SAME( calls left open when a run is cut short.
        while (level_ > 1) {
            --level_;
            endSameCall();
        }
        stack_.clear();
    }

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Runs the program to its outermost end; false when it was cut short (a
    // stack that overflowed or a program that does not hold together), which
    // leaves the error code for the cell in fault().
    bool run(std::uint8_t* program, std::size_t length);
    int fault() const { return fault_; }

    // What the sheet-link operator reports of a linked sheet that is now
    // known by another name.
    std::string linkOldName, linkNewName;

private:
    bool runShort(bool& finished);
    bool runCellAndNumber(std::size_t second, int opcode);
    void pushAddress(std::uint8_t* instruction);
    void pushOperand(std::uint8_t* instruction) {
        if (readRpnHeader(instruction).opcode == kOpAddress)
            pushAddress(instruction);
        else
            stack_.pushNumber(readRpnNumber(instruction));
    }
    bool dispatch(const RpnInstruction& header);
    void doSame(const RpnInstruction& header);
    void endSameCall();
    bool fail(int code) {
        fault_ = code;
        return false;
    }

    PreInit& context_;
    Stack& stack_;
    ACell* cell_;
    Cells* cells_;
    std::uint8_t* program_ = nullptr;
    std::size_t length_ = 0;
    std::size_t pos_ = 0;
    int level_ = 1;
    int fault_ = 0;
};

bool ProgramRun::run(std::uint8_t* program, std::size_t length) {
    program_ = program;
    length_ = length;
    pos_ = 0;
    level_ = 1;
    bool finished = true;
    if (runShort(finished)) return finished;
    // The reading position lives in a local between instructions; it goes
    // back to pos_ wherever another part of the run reads or moves it.
    std::size_t pos = 0;
    while (level_ > 0) {
        if (pos > length_ || length_ - pos < kRpnHeaderSize) return fail(kErrFormula);
        std::uint8_t* const instruction = program_ + pos;
        const RpnInstruction header = readRpnHeader(instruction);
        pos += kRpnHeaderSize;
        const int opcode = header.opcode;
        const std::size_t room = length_ - pos;

        switch (opcode) {
        case kOpAddress:
            if (room < kRpnAddressSize - kRpnHeaderSize) return fail(kErrFormula);
            pushAddress(instruction);
            pos += kRpnAddressSize - kRpnHeaderSize;
            break;

        case kOpNumber:
            if (room < kRpnNumberSize - kRpnHeaderSize) return fail(kErrFormula);
            stack_.pushNumber(readRpnNumber(instruction));
            pos += kRpnNumberSize - kRpnHeaderSize;
            break;

        case kOpAdd:
        case kOpSubtract:
        case kOpMultiply:
        case kOpDivide:
            stack_.doMathOp(opcode);
            break;

        case kOpString: {
            const char* text = reinterpret_cast<const char*>(program_ + pos);
            const std::size_t size = strnlen(text, room);
            if (size == room) return fail(kErrFormula);
            // Inside a SAME( call the program is a copy that goes when the
            // call ends, so its texts are copied.
            if (level_ == 1)
                stack_.pushStringBorrowed(text);
            else
                stack_.pushStringCopy(text);
            pos += paddedTextSize(size);
            break;
        }

        case kOpRange: {
            if (room < kRpnRangeSize - kRpnHeaderSize) return fail(kErrFormula);
            const RpnRangeOperand r = readRpnRange(instruction);
            if (r.first.isNone() || r.second.isNone()) {
                stack_.pushError(kErrAddress);
                pos += kRpnRangeSize - kRpnHeaderSize;
                break;
            }
            stack_.pushRange(withoutMarks(r.first), withoutMarks(r.second), cells_);
            pos += kRpnRangeSize - kRpnHeaderSize;
            break;
        }

        case kOpParen:
            if (header.count != 1) {
                stack_.dropValues(1);
                stack_.pushError(kErrFormula);
            }
            break;

        case kOpEnd:
            --level_;
            if (level_ > 0) {
                endSameCall();
                pos = pos_;
            }
            break;

        case kOpSame:
            pos_ = pos;
            doSame(header);
            pos = pos_;
            break;

        case kOpLabelCall: {
            // Label names called with arguments have no add-in to go to.
            const std::size_t size = strnlen(reinterpret_cast<const char*>(program_ + pos), room);
            if (size == room) return fail(kErrFormula);
            stack_.dropValues(header.count);
            stack_.pushError(kErrFunction);
            pos += paddedTextSize(size);
            break;
        }

        default:
            // Opcodes outside the table are stepped over (their operand, if
            // any, is not).
            if (opcode < 0 || opcode > kMaxOpcode) break;
            pos_ = pos;
            if (!dispatch(header)) return false;
            pos = pos_;
            break;
        }
        if (stack_.overflowed) return fail(kErrStack);
    }
    return true;
}

// The size of a reference or number instruction that fits in room bytes
// (0: another instruction, or one cut short).
std::size_t operandSize(const std::uint8_t* instruction, std::size_t room) {
    if (room < kRpnHeaderSize) return 0;
    const int opcode = readRpnHeader(instruction).opcode;
    const std::size_t size = opcode == kOpAddress ? kRpnAddressSize : opcode == kOpNumber ? kRpnNumberSize : 0;
    return size <= room ? size : 0;
}

bool isArithmetic(int opcode) {
    return opcode == kOpAdd || opcode == kOpSubtract || opcode == kOpMultiply || opcode == kOpDivide;
}

// Most formulas of a large sheet are two operands, each a reference or a
// number, joined by one arithmetic operator (=A1+1): such a program runs in
// a straight line, step for step what the loop does, without its decoding.
// False, having done nothing, for any other program; finished is false
// when the run was cut short, as run() reports it.
bool ProgramRun::runShort(bool& finished) {
    const std::size_t first = operandSize(program_, length_);
    if (first == 0) return false;
    const std::size_t second = operandSize(program_ + first, length_ - first);
    if (second == 0) return false;
    const std::size_t at = first + second;
    if (length_ - at < 2 * kRpnHeaderSize) return false;
    const int opcode = readRpnHeader(program_ + at).opcode;
    if (!isArithmetic(opcode) || readRpnHeader(program_ + at + kRpnHeaderSize).opcode != kOpEnd) return false;
    if (runCellAndNumber(first, opcode)) {
        if (stack_.overflowed)
            finished = fail(kErrStack);
        else
            level_ = 0;
        return true;
    }
    const auto step = [&](auto instruction) {
        instruction();
        if (stack_.overflowed) finished = fail(kErrStack);
        return finished;
    };
    if (step([&] { pushOperand(program_); }) && step([&] { pushOperand(program_ + first); }) &&
        step([&] { stack_.doMathOp(opcode); }))
        level_ = 0;
    return true;
}

// A reference to an existing cell and a number (=A1+1, =2*A1), the formula
// of a chain, on an empty stack: the cell is read without either operand
// going onto the stack, with what pushing the two and doMathOp do that can
// be seen (the cache word, the cell last found, the value read, the error
// that wins). False, having done nothing, for any other program.
bool ProgramRun::runCellAndNumber(std::size_t second, int opcode) {
    const bool cellFirst = readRpnHeader(program_).opcode == kOpAddress;
    std::uint8_t* const reference = cellFirst ? program_ : program_ + second;
    const std::uint8_t* const constant = cellFirst ? program_ + second : program_;
    if (readRpnHeader(reference).opcode != kOpAddress || readRpnHeader(constant).opcode != kOpNumber) return false;
    if (!cells_ || stack_.top != 0) return false;
    RpnAddressOperand a = readRpnAddress(reference);
    if (a.address.isNone()) return false;
    const CellAddress at = withoutMarks(a.address);
    if (at.isNone()) return false;
    ACell* const found = cells_->findCell(at);
    if (!found) return false;
    stack_.lastFound = {cells_, at, found, cells_->structureStamp()};
    if (a.cache != static_cast<std::uint32_t>(kCacheLookUp)) {
        a.cache = static_cast<std::uint32_t>(kCacheLookUp);
        writeRpnAddress(reference, a);
    }
    double read = 0.0;
    int err = 0;
    found->getNumber(read, err, cells_);
    // The number can give no error, so the cell's is the one that wins.
    if (err) {
        stack_.pushError(err);
        return true;
    }
    const double number = readRpnNumber(constant);
    stack_.pushArithmetic(opcode, cellFirst ? read : number, cellFirst ? number : read);
    return true;
}

void ProgramRun::pushAddress(std::uint8_t* instruction) {
    RpnAddressOperand a = readRpnAddress(instruction);
    // A reference whose cells a move destroyed.
    if (a.address.isNone()) return stack_.pushError(kErrAddress);
    const CellAddress at = withoutMarks(a.address);
    ACell* found = cells_ && !at.isNone() ? cells_->findCell(at) : nullptr;
    const int cache = found ? kCacheLookUp : kCacheNoCell;
    if (found) stack_.lastFound = {cells_, at, found, cells_->structureStamp()};
    // Written only when it changes: a recalculation would otherwise dirty
    // every program it runs, and write each back to memory.
    if (a.cache != static_cast<std::uint32_t>(cache)) {
        a.cache = static_cast<std::uint32_t>(cache);
        writeRpnAddress(instruction, a);
    }
    stack_.pushAddress(at, cache, cells_);
}

// An instruction of the dispatch table, with its argument count checked.
bool ProgramRun::dispatch(const RpnInstruction& header) {
    const int opcode = header.opcode;
    const OpcodeEntry& entry = opcodeEntry(opcode);
    if (!entry.handler) return true;
    if (!entry.counts.accepts(header.count)) {
        if (entry.popOnMismatch) stack_.dropValues(header.count);
        stack_.pushError(kErrFormula);
        return true;
    }
    EvalCall call;
    call.opcode = opcode;
    call.count = header.count;
    call.atForm = entry.atForm;
    call.cells = cells_;
    call.cell = cell_;
    call.program = program_;
    call.length = length_;
    call.position = &pos_;
    call.linkOldName = &linkOldName;
    call.linkNewName = &linkNewName;
    entry.handler(stack_, call);
    if (pos_ > length_) return fail(kErrFormula);
    return true;
}

// SAME(: runs the formula of the referenced cell here, its relative
// references moved by the distance from that cell to this one.
void ProgramRun::doSame(const RpnInstruction& header) {
    if (header.count != 1) return stack_.pushError(kErrFormula);
    OperandValue argument;
    stack_.pop(argument);
    if (level_ >= kSameLevelLimit) return stack_.pushError(kErrNestedSame);
    if (argument.type == kValueError) return stack_.pushMoved(argument);
    CellAddress first, second;
    Cells* cells = nullptr;
    if (argument.type == kValueAddress) {
        int cache = 0;
        first = argument.getAddress(cache, cells);
        // A cache word other than "look up" says there is no cell.
        if (argument.cacheWord() != kCacheLookUp) cells = nullptr;
    } else if (argument.type == kValueRange) {
        argument.getRange(first, second, cells);
    } else {
        return stack_.pushError(kErrNotFormula);
    }
    first = withoutMarks(first);
    ACell* source = cells && !first.isNone() ? cells->findCell(first) : nullptr;
    if (!source || !source->hasFormula()) return stack_.pushError(kErrNotFormula);

    const std::size_t length = static_cast<std::size_t>(source->input().formulaLen());
    ProgramBlock copy = allocateProgramBlock(length);
    std::memcpy(copy.get(), source->input().rpnStack, length);
    const int dRow = static_cast<int>(rowOfAddress(cell_->address)) - static_cast<int>(rowOfAddress(first));
    const int dCol = static_cast<int>(colOfAddress(cell_->address)) - static_cast<int>(colOfAddress(first));
    offsetBy(copy.get(), length, dRow, dCol, CellAddress::none(), CellAddress::none(), 0, 1);

    const int slot = level_ - 1;
    context_.savedPrograms[slot] = program_;
    context_.savedLengths[slot] = length_;
    context_.savedPositions[slot] = pos_;
    ++level_;
    program_ = copy.release();
    length_ = length;
    pos_ = 0;
}

// Ends the SAME( call of the level just left: frees its copy and resumes the
// program that made the call.
void ProgramRun::endSameCall() {
    ProgramBlock finished(program_);
    const int slot = level_ - 1;
    program_ = const_cast<std::uint8_t*>(context_.savedPrograms[slot]);
    length_ = context_.savedLengths[slot];
    pos_ = context_.savedPositions[slot];
    context_.savedPrograms[slot] = nullptr;
}

// Keeps the depth raised while a run is in progress, whatever way it ends.
struct DepthGuard {
    DepthGuard() { ++evalDepth; }
    ~DepthGuard() { --evalDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

bool isStorableNumber(double n) { return !std::isnan(n) && n <= kLargestNumber && n >= -kLargestNumber; }

// Stores the one value a run left: with deref, what it reads as (a
// reference gives the value of its cell, a text is stored as the cell's
// own copy); without, the value itself, a reference without its sheet key.
void storeResult(Value& value, Stack& stack, int deref) {
    StackValue& result = stack.slots[0];
    switch (result.type) {
    case kValueNumber:
        value.setNumber(result.number);
        return;
    case kValueDate:
        value.setDate(result.number);
        return;
    case kValueError:
        value.setError(result.error);
        return;
    case kValueString:
        if (result.malloced && result.string) {
            value.grabFrom(&result);
            result.malloced = 0;
        } else {
            value.setStringWithCopy(result.string ? result.string : "");
        }
        return;
    default:
        break;
    }
    OperandValue reference;
    stack.pop(reference);
    if (!deref) {
        if (reference.type == kValueAddress)
            value._setAddress(reference.c1, 0, reference.cacheWord());
        else
            value._setRange(reference.c1, reference.c2, 0);
        return;
    }
    OperandValue fetched;
    int err = 0;
    reference.getValueInit(fetched, err);
    if (err) return value.setError(err);
    switch (fetched.type) {
    case kValueNumber: return value.setNumber(fetched.number);
    case kValueDate: return value.setDate(fetched.number);
    case kValueString: return value.setStringWithCopy(fetched.string ? fetched.string : "");
    default: return value.setError(kErrNone);
    }
}

}  // namespace

void ACell::executeRpn(Cells* cells, int deref) {
    setRecalc(kRecalcEvaluating);
    if (!hasFormula()) {
        val().setError(kErrFormula);
        noteValueChanged();
        setRecalc(kRecalcDone);
        return;
    }
    if (evalDepth >= kMaxEvalDepth) {
        setRecalc(kRecalcDeferred);
        stoppedAt = myCells() ? myCells()->getFormNum(this) : -1;
        val().setError(kErrRefOverflow);
        refOverflow = -1;
        return;
    }

    DepthGuard depth;
    PreInit& context = contextAtDepth(evalDepth);
    Stack& stack = *context.stack;
    stack.myCell = this;
    stack.setStore(cells);
    stack.overflowed = false;

    try {
        ProgramRun run(context, this, cells);
        if (!run.run(in().rpnStack, static_cast<std::size_t>(in().formulaLen())))
            val().setError(run.fault());
        else if (stack.top != 1)
            // None left is a missing operand; more than one means the
            // formula did not combine its parts (=(1,2)).
            val().setError(stack.top == 0 ? kErrStack : kErrFormula);
        else
            storeResult(val(), stack, deref);
        // The run empties the stack as it ends, also when it is cut short.
    } catch (const std::bad_alloc&) {
        // A formula that asks for more memory than there is fails alone: its
        // cell holds an error and the program goes on.
        val().setError(kErrGeneral);
    }
    if ((val().type == kValueNumber || val().type == kValueDate) && !isStorableNumber(val().number))
        val().setError(kErrDivideByZero);

    setRecalc(val().type == kValueError && val().error == kErrRefOverflow ? kRecalcDeferred : kRecalcDone);
}

}  // namespace vorn
