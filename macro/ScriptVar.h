#pragma once
// A table of macro variables: names (compared case-insensitively) with their
// values, kept sorted by name. A variable read before it is set is created
// with the empty value.

#include "formula/StackValue.h"

#include <string>
#include <vector>

namespace vorn {

class Cells;

class ScriptVar {
public:
    ScriptVar() = default;
    ~ScriptVar();
    ScriptVar(ScriptVar&& other) noexcept;
    ScriptVar& operator=(ScriptVar&& other) noexcept;
    ScriptVar(const ScriptVar&) = delete;
    ScriptVar& operator=(const ScriptVar&) = delete;

    int count() const { return static_cast<int>(vars_.size()); }
    // Frees every value; no variables.
    void clearVar();
    int findVar(const char* name) const;
    // Adds the variable (empty) unless it exists.
    void newVar(const char* name);
    // The value, the variable made first when missing.
    StackValue* getVar(const char* name);
    StackValue* getVar(int index) { return &vars_[static_cast<std::size_t>(index)].value; }
    const std::string& nameAt(int index) const { return vars_[static_cast<std::size_t>(index)].name; }
    // A copy of value (a reference stays a reference).
    void setVar(const char* name, const StackValue* value);
    // Variables holding an address or range of another store than sheet
    // become empty.
    void clean(Cells* sheet);

    // The variable record: "i" count, then per variable its encoded name and
    // a part of kind 6 holding its value record; cleaned against sheet first.
    ByteBuffer writeVariableRecord(Cells* sheet);
    // Replaces the table by the record's; raises ArchiveError for a damaged
    // record and leaves the table empty then.
    void readVariableRecord(const ByteBuffer& record, Cells* sheet);

private:
    struct Var {
        std::string name;
        StackValue value;
    };
    std::vector<Var> vars_;
};

}  // namespace vorn
