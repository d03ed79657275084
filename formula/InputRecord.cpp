#include "formula/Input.h"

#include "engine/StringCopies.h"
#include "formula/InputSharing.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstring>
#include <string>

namespace vorn {

namespace {

// A flag field written as "i" 0 or 1.
bool decodeFlag(TypedUnarchiver& unarchiver, const char* what) {
    const std::int32_t v = unarchiver.decodeInt();
    if (v != 0 && v != 1) throw ArchiveError(std::string("damaged record: input ") + what + " is neither 0 nor 1");
    return v == 1;
}

// The program as stored: the interpreter writes into each address operand
// whether it last found a cell there, a note of one run that the record must
// not carry (two saves of one sheet would differ by what was evaluated when).
// Stored operands say "look the cell up", as the compiler leaves them.
ByteBuffer storedProgram(const std::uint8_t* program, std::size_t length) {
    ByteBuffer stored(program, program + length);
    for (std::size_t pos = 0;;) {
        const std::size_t size = rpnInstructionSize(stored.data(), stored.size(), pos);
        if (size == 0) break;
        std::uint8_t* instruction = stored.data() + pos;
        const int opcode = readRpnHeader(instruction).opcode;
        if (opcode == kOpEnd) break;
        if (opcode == kOpAddress) {
            RpnAddressOperand a = readRpnAddress(instruction);
            a.cache = kCompiledCacheWord;
            writeRpnAddress(instruction, a);
        }
        pos += size;
    }
    return stored;
}

}  // namespace

ByteBuffer Input::writeInputRecord() {
    TypedArchiver archiver;
    writeInputFields(archiver);
    return archiver.takeData();
}

namespace {

void writeTextField(TypedArchiver& archiver, const char* text) {
    archiver.encodeInt(text ? 1 : 0);
    if (text) archiver.encodeString(text);
}

}  // namespace

void Input::writeTextOnlyFields(TypedArchiver& archiver, const char* text) {
    writeTextField(archiver, text);
    archiver.encodeInt(0);
}

void Input::writeInputFields(TypedArchiver& archiver) {
    fixStack(0);
    writeTextField(archiver, ownsString() ? theString : nullptr);
    const int len = rpnStack ? formulaLen() : 0;
    archiver.encodeInt(len);
    if (len != 0) {
        archiver.encodeData(storedProgram(rpnStack, static_cast<std::size_t>(len)));
        archiver.encodeInt(needsRedo() ? 1 : 0);
    }
    fixStack(1);
}

// Everything is read and checked before anything is stored, so a damaged
// record leaves nothing half-built.
void Input::readInputRecord(ByteView record) {
    free();
    StoredFields fields = decodeInputRecord(record);
    takeStoredFields(fields);
}

Input::StoredFields Input::decodeInputRecord(ByteView record) {
    StoredFields fields;
    TypedUnarchiver unarchiver = TypedUnarchiver::viewingInOrder(record);
    fields.withText = decodeFlag(unarchiver, "text flag");
    if (fields.withText) {
        fields.text = unarchiver.decodeString();
        if (fields.text.find('\0') != std::string::npos)
            throw ArchiveError("damaged record: input text holds a zero byte");
    }
    const std::int32_t len = unarchiver.decodeInt();
    if (len < 0 || static_cast<std::size_t>(len) > kMaxProgramLength)
        throw ArchiveError("damaged record: formula length " + std::to_string(len) + " is out of range");
    if (len != 0) {
        fields.program = unarchiver.decodeDataView();
        if (fields.program.size() != static_cast<std::size_t>(len))
            throw ArchiveError("damaged record: formula program holds " + std::to_string(fields.program.size()) +
                               " bytes, its length says " + std::to_string(len));
        fields.redo = decodeFlag(unarchiver, "redo flag");
    }
    if (!unarchiver.atEnd()) throw ArchiveError("damaged record: input record has fields after its program");

    // A program that fails validation is never run. The text it was
    // compiled from is what the user typed, so the cell compiles that again;
    // without a text there is nothing to fall back on.
    if (!fields.program.empty()) {
        std::size_t at = 0;
        if (const char* fault = programFault(fields.program.data(), fields.program.size(), &at)) {
            if (!fields.withText)
                throw ArchiveError(std::string("damaged record: formula program refused (") + fault + " at byte " +
                                   std::to_string(at) + ") and no text to compile it from");
            fields.rejected = true;
        }
    }
    return fields;
}

namespace {

std::uint8_t* programBlockOf(ByteView program) {
    auto* block = static_cast<std::uint8_t*>(zoneCalloc(defaultZone(), program.size(), 1));
    std::memcpy(block, program.data(), program.size());
    return block;
}

}  // namespace

void Input::makeBlocks(StoredFields& fields) {
    if (fields.withText && !fields.textBlock) fields.textBlock.reset(copyOfString(defaultZone(), fields.text.c_str()));
    if (!fields.program.empty() && !fields.rejected && !fields.programBlock)
        fields.programBlock.reset(programBlockOf(fields.program));
}

void Input::takeStoredFields(StoredFields& fields) {
    if (fields.withText) {
        char* copy = fields.textBlock ? fields.textBlock.release() : copyOfString(myZone(), fields.text.c_str());
        theString = inputsharing::internText(copy, textTicket);
        setFlag(kFreeString, true);
    }
    const ByteView program = fields.program;
    if (!program.empty() && !fields.rejected) {
        std::uint8_t* block = fields.programBlock ? fields.programBlock.release() : programBlockOf(program);
        rpnStack = inputsharing::internProgram(block, program.size(), programTicket);
        setFlag(kFreeFormula, true);
        setFormulaLen(static_cast<int>(program.size()));
        setNeedsRedo(fields.redo);
    }
    programRejected = fields.rejected;
    fixStack(1);
}

}  // namespace vorn
