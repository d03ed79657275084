#pragma once
// The macro registry of one workbook: its macros sorted by name, its global
// variables ("?" names) and a stack of local variable tables ("$" names), of
// which the last is current. One per workbook, kept in the workbook's
// tables and made on first use.
//
// Spread over:
//   Script.cpp         macros and variables
//   ScriptRun.cpp      running
//   ScriptRecords.cpp  the registry's record in the workbook file
//   ScriptWalks.cpp    the auto-execute and run-on-close walks

#include "macro/AScript.h"
#include "macro/ScriptVar.h"
#include "workbook/WorkbookTables.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Cells;
class WorkbookDocument;

class Script final : public ScriptRegistry {
public:
    Script();
    ~Script() override;

    // The workbook's registry, made when it has none.
    static Script& of(WorkbookDocument& book);
    // Null when the workbook has none.
    static Script* find(const WorkbookDocument& book);

    // The store the running macro acts on; set by whoever starts a run.
    Cells* cells = nullptr;

    int scriptCount() const { return static_cast<int>(scripts_.size()); }
    AScript& scriptAt(int i) { return scripts_[static_cast<std::size_t>(i)]; }
    int findScript(const char* name) const;
    AScript* find(const char* name);
    const std::string& nameOf(int i) const { return scripts_[static_cast<std::size_t>(i)].name(); }
    // A copy of the macro replaces the one of its name, or joins.
    void addScript(const AScript& macro);
    void deleteScript(const char* name);

    // Globals and the current locals.
    ScriptVar globals;
    StackValue* getVar(const char* name);
    void setVar(const char* name, const StackValue* value);
    StackValue* getLocalVar(const char* name);
    void setLocalVar(const char* name, const StackValue* value);
    // Drops every local table and makes one fresh, empty one current.
    void resetLocals();

    // Runs the named macro: true when it ran to its end or a return, false
    // with the error filled otherwise (27: no macro of that name).
    bool run(const char* name, ScriptError& error);
    // Runs macro from the statement, following gotos into other macros
    // (one after the other, never nested).
    bool runFrom(AScript* macro, int startStatement, ScriptError& error);
    // Asked by a goto to a name that is no label: the macro of that name
    // runs in place of the one that asked, once it has returned.
    void requestTransfer(std::string name) { transfer_ = std::move(name); }

    // The registry record (ScriptRecords.cpp); reading raises ArchiveError
    // for a damaged record and leaves the registry empty then.
    ByteBuffer writeScriptRecord(Cells* sheet);
    void readScriptRecord(const ByteBuffer& record);

private:
    void sort();
    // Globals read from a file are filled in against the store of the first
    // run, the workbook's sheets being read only after them; until then they
    // are written back as read.
    void fillPendingGlobals();

    std::vector<AScript> scripts_;
    std::vector<ScriptVar> locals_;
    std::optional<ByteBuffer> pendingGlobals_;
    std::string transfer_;
};

// The registry and macro whose statements are running (null when none), and
// the number of gosubs in progress.
extern Script* currentScript;
extern AScript* currentAScript;
extern int gosubDepth;
// Set while the registry walks run; clearing it ends a walk.
extern int scriptsRunning;

}  // namespace vorn
