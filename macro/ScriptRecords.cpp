// The registry's record in the workbook file (record 29) and the records
// nested in it: one per macro, with its statements and labels, and one of
// the global variables. Everything read is checked before it is used: a
// file is outside data, and a statement's program would otherwise run
// unseen.
#include "macro/Script.h"

#include "engine/StringCompare.h"
#include "formula/ProgramValidator.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstring>
#include <string>

namespace vorn {

namespace {

constexpr std::uint32_t kMacroPartKind = 0x05;
constexpr std::uint32_t kVariablesPartKind = 0x0A;
// The least a record holds for each counted item: a macro as a tagged part,
// a statement as four integers, a label as its encoded name and an integer.
constexpr std::size_t kSmallestMacro = 15;
constexpr std::size_t kSmallestStatement = 20;
constexpr std::size_t kSmallestLabel = 15;

[[noreturn]] void damaged(const std::string& macro, const std::string& what) {
    throw ArchiveError("scripts record: macro \"" + macro + "\": " + what);
}

// Refuses a count the remaining bytes cannot hold. Dividing instead of multiplying keeps a huge
// count from overflowing: with 100 bytes left and 20 for each statement, 5 pass and 6 are refused.
void checkCount(std::int32_t count, std::size_t left, std::size_t each, const std::string& macro, const char* what) {
    if (count < 0 || static_cast<std::size_t>(count) > left / each)
        damaged(macro, std::to_string(count) + " " + what + " in " + std::to_string(left) + " bytes");
}

// Kinds 0 to 5 and 8 may stand in a record; 6 and 7 are refused.
bool isStoredKind(int kind) { return (kind >= kStatementExpression && kind <= kStatementIf) || kind == kStatementEnd; }

}  // namespace

// Writes the fields in the order readAScriptRecord takes them, so a change here needs the same
// change there. A macro without a text is written with an empty one and has an empty text when
// read back.
ByteBuffer AScript::writeAScriptRecord() const {
    TypedArchiver out;
    out.encodeString(name_);
    out.encodeString(text_ ? *text_ : std::string());
    out.encodeInt(compiled_);
    out.encodeInt(autoExecute);
    out.encodeInt(runOnClose);
    out.encodeInt(statementCount());
    for (const ScriptRpn& s : statements_) {
        out.encodeInt(s.rpnLength);
        out.encodeInt(s.jump);
        out.encodeInt(s.kind);
        out.encodeInt(s.textOffset);
        // The block goes out at its exact length, without the spare room behind it. The reader
        // tells from rpnLength whether a block follows.
        if (s.rpnLength > 0) out.encodeData(s.rpn.get(), static_cast<std::size_t>(s.rpnLength));
    }
    out.encodeInt(labelCount());
    for (const LabelEntry& label : labels_) {
        out.encodeString(label.name);
        out.encodeInt(label.statement);
    }
    return out.takeData();
}

// Fills the macro in place. After a failure the compiled part is cleared and the exception passed
// on, while name_ and text_ keep whatever had been read by then.
void AScript::readAScriptRecord(const ByteBuffer& record) {
    clearRpn();
    compiled_ = 0;
    fromFile_ = false;
    try {
        TypedUnarchiver in(record);
        // Read first, so that later checks can name the macro in their messages.
        name_ = in.decodeString();
        text_ = in.decodeString();
        const std::size_t textSize = text_->size();
        compiled_ = in.decodeInt() != 0 ? 1 : 0;
        autoExecute = in.decodeInt();
        runOnClose = in.decodeInt();
        const std::int32_t count = in.decodeInt();
        checkCount(count, record.size() - in.position(), kSmallestStatement, name_, "statements");
        statements_.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            ScriptRpn s;
            s.rpnLength = in.decodeInt();
            s.jump = in.decodeInt();
            s.kind = in.decodeInt();
            s.textOffset = in.decodeInt();
            const std::string which = "statement " + std::to_string(i);
            if (!isStoredKind(s.kind)) damaged(name_, which + " is of kind " + std::to_string(s.kind));
            // A jump may lead one past the end, where the run ends.
            if (s.jump < -1 || s.jump > count + 1) damaged(name_, which + " jumps to " + std::to_string(s.jump));
            if (s.textOffset < 0 || static_cast<std::size_t>(s.textOffset) > textSize)
                damaged(name_, which + " starts at " + std::to_string(s.textOffset) + " of a text of " +
                                   std::to_string(textSize) + " bytes");
            // Only -1 stands for no program; 0 and anything below -1 are refused, so a length is
            // either -1 or a true byte count.
            if (s.rpnLength == 0 || s.rpnLength < -1)
                damaged(name_, which + " has a program of " + std::to_string(s.rpnLength) + " bytes");
            if (s.rpnLength > 0) {
                const ByteView data = in.decodeDataView();
                // rpnLength must match the block, because copyFrom and sameAs later use it as the
                // number of bytes to read.
                if (data.size() != static_cast<std::size_t>(s.rpnLength))
                    damaged(name_, which + " has a program of " + std::to_string(s.rpnLength) + " bytes holding " +
                                       std::to_string(data.size()));
                std::size_t at = 0;
                if (const char* fault = programFault(data.data(), data.size(), &at, ProgramKind::statement))
                    damaged(name_, which + ": " + fault + " at offset " + std::to_string(at));
                s.rpn = allocateProgramBlock(data.size() + 32);
                std::memcpy(s.rpn.get(), data.data(), data.size());
            }
            statements_.push_back(std::move(s));
        }
        const std::int32_t labels = in.decodeInt();
        checkCount(labels, record.size() - in.position(), kSmallestLabel, name_, "labels");
        for (std::int32_t i = 0; i < labels; ++i) {
            std::string label = in.decodeString();
            const std::int32_t index = in.decodeInt();
            if (label.empty()) damaged(name_, "a label without a name");
            // A label may name the statement count itself, the place after the last statement:
            // with 3 statements, 0 to 3 pass and 4 is refused.
            if (index < 0 || index > count)
                damaged(name_, "label \"" + label + "\" names statement " + std::to_string(index) + " of " +
                                   std::to_string(count));
            appendLabel(std::move(label), index);
        }
        // Labels were appended in file order and are sorted once here; the sort also reports a
        // name that occurs twice.
        if (const std::string* twice = sortLabels()) damaged(name_, "two labels named \"" + *twice + "\"");
        if (!in.atEnd()) damaged(name_, "bytes after its labels");
    } catch (...) {
        clearRpn();
        compiled_ = 0;
        throw;
    }
    // Set last, after a complete read, and only for a macro that came in compiled.
    fromFile_ = compiled_ != 0;
}

ByteBuffer Script::writeScriptRecord(Cells* sheet) {
    TypedArchiver out;
    out.encodeInt(scriptCount());
    for (const AScript& macro : scripts_) out.encodeTaggedPart(kMacroPartKind, macro.writeAScriptRecord());
    // Globals not yet filled in are still the bytes they were read as and go back unchanged.
    // readScriptRecord left globals itself empty, so writing that instead would lose them.
    out.encodeTaggedPart(kVariablesPartKind, pendingGlobals_ ? *pendingGlobals_ : globals.writeVariableRecord(sheet));
    return out.takeData();
}

void Script::readScriptRecord(const ByteBuffer& record) {
    // Macros from a file are someone else's code until the user agrees.
    consent = Consent::unasked;
    scripts_.clear();
    globals.clearVar();
    pendingGlobals_.reset();
    try {
        TypedUnarchiver in(record);
        const std::int32_t count = in.decodeInt();
        if (count < 0 || static_cast<std::size_t>(count) > record.size() / kSmallestMacro)
            throw ArchiveError("scripts record: " + std::to_string(count) + " macros in " +
                               std::to_string(record.size()) + " bytes");
        scripts_.reserve(std::max<std::size_t>(64, static_cast<std::size_t>(count)));
        for (std::int32_t i = 0; i < count; ++i) {
            AScript macro(this);
            macro.readAScriptRecord(in.decodeTaggedPart(kMacroPartKind));
            scripts_.push_back(std::move(macro));
        }
        // Sorted once when all are in: sorting after each would make a
        // record in reverse name order quadratic.
        sort();
        // After the sort equal names are neighbours, so comparing each macro with the one before
        // it finds every duplicate.
        for (std::size_t i = 1; i < scripts_.size(); ++i)
            if (Tbstrcmp(scripts_[i - 1].name().c_str(), scripts_[i].name().c_str()) == 0)
                damaged(scripts_[i].name(), "a second macro of that name");
        ByteBuffer variables = in.decodeTaggedPart(kVariablesPartKind);
        if (!in.atEnd()) throw ArchiveError("scripts record: bytes after its global variables");
        // Checked now, filled in against a store at the first run.
        ScriptVar check;
        // Decoded into a table that is thrown away: a damaged part fails the load here and not at
        // the start of a run.
        check.readVariableRecord(variables, nullptr);
        pendingGlobals_ = std::move(variables);
    } catch (...) {
        // No half-read registry is left: after a failure there are neither macros nor globals.
        scripts_.clear();
        globals.clearVar();
        pendingGlobals_.reset();
        throw;
    }
}

// Decodes the globals kept by readScriptRecord, this time against cells. The bytes are taken out
// first, so this happens once for each load, even when decoding throws, and readVariableRecord
// replaces whatever globals held.
void Script::fillPendingGlobals() {
    if (!pendingGlobals_) return;
    ByteBuffer variables = std::move(*pendingGlobals_);
    pendingGlobals_.reset();
    globals.readVariableRecord(variables, cells);
}

}  // namespace vorn
