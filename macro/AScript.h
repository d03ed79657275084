#pragma once
// One macro: its name, its text and, once compiled, its statements and the
// table of its labels (sorted by name, case-insensitive). Compiling turns the
// text line by line into statements: control lines (labels, begin, end,
// return, goto, gosub, while, if, else) get precomputed jumps, every other
// line is an expression compiled by the formula compiler in macro mode.
//
// Spread over:
//   AScript.cpp         the record's content, copies and labels
//   AScriptCompile.cpp  compiling
//   AScriptRun.cpp      running
//   ScriptRecords.cpp   the macro's record in the workbook file

#include "macro/ScriptRpn.h"
#include "platform/foundation/ByteBuffer.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Cells;
class CellsInterface;
class Script;
class TypedUnarchiver;

// Where a run ended: at its end or a return, at an error, or at a goto to a
// name that is no label of the macro (control passes to the macro of that
// name, see Script).
enum class RunOutcome { Done, Failed, Transfer };

// What a failed run reports.
struct ScriptError {
    int code = 0;
    int offset = 0;
    std::string script;  // the failing macro, or the name not found
};

class AScript {
public:
    AScript() = default;
    explicit AScript(Script* owner) : owner_(owner) {}
    AScript(AScript&&) noexcept = default;
    AScript& operator=(AScript&&) noexcept = default;

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    const std::optional<std::string>& text() const { return text_; }
    // A new text drops the compilation.
    void setText(std::optional<std::string> text);
    Script* owner() const { return owner_; }
    void setOwner(Script* owner) { owner_ = owner; }

    int autoExecute = 0;
    int runOnClose = 0;
    // The bridge of the sheet the macro works on: asked whether the user
    // wants the run to stop.
    CellsInterface* sheetInterface = nullptr;

    bool compiled() const { return compiled_ != 0; }
    const std::vector<ScriptRpn>& statements() const { return statements_; }
    int statementCount() const { return static_cast<int>(statements_.size()); }
    int labelCount() const { return static_cast<int>(labels_.size()); }
    const std::string& labelName(int i) const { return labels_[static_cast<std::size_t>(i)].name; }
    int labelStatement(int i) const { return labels_[static_cast<std::size_t>(i)].statement; }

    // Content, owner and interface aside.
    void copyFrom(const AScript& other);
    void clearRpn();
    // 0 when a label of that name exists already.
    int addLabel(const std::string& name, int statementIndex);
    // The statement index of the label, or -1.
    int findLabel(const char* name) const;
    // The store of the owning registry.
    Cells* getCells() const;

    // Compiles the text against cells; on failure nothing stays compiled and
    // errorOffset is the offset of the failing line.
    bool compile(int& errorOffset, Cells* cells);
    bool compile(int& errorOffset) { return compile(errorOffset, getCells()); }

    // Runs from the statement; see AScriptRun.cpp.
    RunOutcome run(int startStatement, ScriptError& error);

    // The macro record.
    ByteBuffer writeAScriptRecord() const;
    // Fills this macro from a record; raises ArchiveError, leaving the macro
    // empty, when the record is damaged: counts the bytes cannot hold, bad
    // kinds, jumps, label indices, offsets or program lengths, or programs
    // that fail validation. The stored statements are used only after they
    // have been checked against the text (see run).
    void readAScriptRecord(const ByteBuffer& record);

private:
    struct LabelEntry {
        std::string name;
        int statement = 0;
    };
    // Statements read from a file give way to the text's own where they differ.
    void checkStoredAgainstText(Cells* cells);

    std::string name_;
    Script* owner_ = nullptr;
    std::optional<std::string> text_;
    int compiled_ = 0;
    // Statements read from a file, not yet compared with the text's.
    bool fromFile_ = false;
    std::vector<ScriptRpn> statements_;
    std::vector<LabelEntry> labels_;
};

}  // namespace vorn
