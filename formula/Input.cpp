/*
 * Keeps a cell's text and compiled program together with the bits that say which of them this
 * record must release. Text comes in through setString, parseRpn compiles it, and getString first
 * rebuilds it when the redo bit is set. Owned blocks go through the sharing pool, so they are held
 * and released there, while borrowed ones are merely forgotten. Since there is no destructor, the
 * calls that replace content must release the old blocks themselves or require an empty record.
 */
#include "formula/Input.h"

#include "engine/StringCopies.h"
#include "formula/FormulaCompiler.h"
#include "formula/InputSharing.h"
#include "formula/RpnInstruction.h"

#include <cstring>

namespace vorn {

void fixStack(std::uint8_t*, int, int) {}

// Overwrites both pointers without releasing them, so a record that owns blocks needs free()
// first.
void Input::init(Cells* cells) {
    myCells = cells;
    theString = nullptr;
    rpnStack = nullptr;
    flags = 0;
    programRejected = false;
    textTicket = 0;
    programTicket = 0;
}

// The length takes the upper 16 bits and the lower flag bits stay: 20 is stored as 0x0014 above
// them. A length of 65536 would wrap to 0.
void Input::setFormulaLen(int len) {
    flags = (flags & 0xFFFFu) | (static_cast<std::uint32_t>(len & 0xFFFF) << kFormulaLenShift);
}

void Input::freeProgram() {
    // Ownership is tested before the flag is cleared below; the other way round the block would
    // leak.
    if (ownsFormula() && rpnStack) inputsharing::releaseProgram(rpnStack, programTicket);
    rpnStack = nullptr;
    programTicket = 0;
    setFlag(kFreeFormula, false);
    setFormulaLen(0);
}

void Input::free() {
    if (ownsString() && theString) inputsharing::releaseText(theString, textTicket);
    theString = nullptr;
    textTicket = 0;
    freeProgram();
    flags &= ~(kRedoInput | kFreeFormula | kFreeString);
    programRejected = false;
}

void Input::setString(const char* text) {
    // Copy first: text may be this Input's own.
    std::uint8_t ticket = 0;
    // The pool takes over the copy and may hand back an equal block already held, so use the
    // returned pointer.
    char* copy = inputsharing::internText(copyOfString(myZone(), text), ticket);
    free();
    theString = copy;
    textTicket = ticket;
    setFlag(kFreeString, copy != nullptr);
}

int Input::parseRpn(int* errStart, int* errEnd, CompileError* error) {
    setNeedsRedo(false);
    programRejected = false;
    // The old program goes before compiling, so a failed compile leaves a null program of length
    // 0.
    freeProgram();
    CompileResult result = compileFormula(theString ? theString : "", 0, 0, myCells);
    if (error) *error = result.error;
    if (!result.program) {
        if (errStart && errEnd) {
            *errStart = result.error.start;
            *errEnd = result.error.end;
        }
        return 0;
    }
    rpnStack = inputsharing::internProgram(result.program.release(), static_cast<std::size_t>(result.length),
                                           programTicket);
    setFlag(kFreeFormula, true);
    setFormulaLen(result.length);
    return 1;
}

const char* Input::getString() {
    // Rebuilding replaces the text block, so theString is read after it, and pointers returned
    // earlier may no longer be good.
    if (needsRedo()) redoInput();
    return theString ? theString : "";
}

void Input::copyFrom(const Input* other) {
    if (!other || other == this) return;
    // The other's blocks are held again before anything is freed, so copying
    // from an Input that shares our text or program is safe. A program the
    // other only borrows is copied.
    char* text = other->ownsString() ? other->theString : nullptr;
    inputsharing::holdText(text);
    const std::uint8_t textAt = text ? other->textTicket : 0;
    std::uint8_t* program = nullptr;
    std::uint16_t programAt = 0;
    const int len = other->formulaLen();
    if (other->rpnStack && len > 0) {
        if (other->ownsFormula()) {
            program = other->rpnStack;
            programAt = other->programTicket;
            inputsharing::holdProgram(program);
        } else {
            program = static_cast<std::uint8_t*>(zoneCalloc(myZone(), static_cast<std::size_t>(len), 1));
            std::memcpy(program, other->rpnStack, static_cast<std::size_t>(len));
        }
    }
    free();
    // The copied word carries the other's ownership bits, which need not fit here: its borrowed
    // text was not taken and its borrowed program became our own copy. Both bits are therefore set
    // again from the pointers. myCells stays this record's own.
    flags = other->flags;
    theString = text;
    textTicket = textAt;
    setFlag(kFreeString, text != nullptr);
    rpnStack = program;
    programTicket = programAt;
    setFlag(kFreeFormula, program != nullptr);
    if (!program) setFormulaLen(0);
    programRejected = other->programRejected;
}

std::uint8_t* Input::writableProgram() {
    // A borrowed program is its lender's, changed in place as before.
    if (!rpnStack || !ownsFormula()) return rpnStack;
    std::uint8_t* own = inputsharing::ownProgram(rpnStack, static_cast<std::size_t>(formulaLen()));
    // The ticket belongs to the block offered for sharing, not to a private copy of it.
    if (own != rpnStack) programTicket = 0;
    rpnStack = own;
    return rpnStack;
}

bool Input::programShared() const { return ownsFormula() && inputsharing::programHeldByOthers(rpnStack); }

void Input::grabFrom(Input* other) {
    if (!other || other == this) return;
    flags = other->flags;
    theString = other->theString;
    rpnStack = other->rpnStack;
    programRejected = other->programRejected;
    textTicket = other->textTicket;
    programTicket = other->programTicket;
    // Clearing the ownership bits keeps a later free() of the other from releasing blocks that now
    // belong here.
    other->flags &= ~(kFreeString | kFreeFormula);
}

void Input::setRpn(std::uint8_t* block, int len) {
    free();
    // free() has left the ownership bit clear, so the block stays the caller's, also when it is
    // refused here.
    if (!block || len <= 0 || static_cast<std::size_t>(len) > kMaxProgramLength) return;
    rpnStack = block;
    setFormulaLen(len);
}

int Input::moveStringTo(char* block, int offset) {
    if (!theString) {
        // Null text is marked by -1 because 0 is a valid offset. A four-character text at offset
        // 10 takes 5 bytes, so 15 is returned. Until reconnect runs, theString must not be read as
        // a pointer.
        theString = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));
        return offset;
    }
    const std::size_t size = std::strlen(theString) + 1;
    std::memcpy(block + offset, theString, size);
    if (ownsString()) inputsharing::releaseText(theString, textTicket);
    textTicket = 0;
    theString = reinterpret_cast<char*>(static_cast<std::intptr_t>(offset));
    setFlag(kFreeString, false);
    return offset + static_cast<int>(size);
}

void Input::reconnect(char* base) {
    const auto offset = reinterpret_cast<std::intptr_t>(theString);
    theString = offset == -1 ? nullptr : base + offset;
    textTicket = 0;
    // The text now lies inside base, which must outlive this use of it.
    setFlag(kFreeString, false);
}

void Input::fixStack(int mode) {
    if (rpnStack && formulaLen() == 0) {
        Cells* const cells = myCells;
        free();
        // init also clears the flag bits that free() keeps, such as kExternalRef.
        init(cells);
        return;
    }
    if (rpnStack) vorn::fixStack(rpnStack, formulaLen(), mode);
}

}  // namespace vorn
