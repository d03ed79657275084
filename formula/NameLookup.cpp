// Linear lookups over the name tables. The tables are short and the compiler
// asks once a token, so a scan in table order is all the order rules need.

#include "engine/StringCompare.h"
#include "formula/NameTables.h"
#include "formula/ScriptNameTables.h"

#include <cstring>

namespace vorn {

namespace {

template <typename Row>
bool nameStarts(const char* text, const Row& row) {
    const int length = static_cast<int>(std::strlen(row.name));
    return length > 0 && Tbstrcmp(text, row.name, length) == 0;
}

template <typename Row>
const Row* findRow(const Row* table, const char* text) {
    if (!text) return nullptr;
    for (const Row* row = table; !isEndRow(*row); ++row)
        if (nameStarts(text, *row)) return row;
    return nullptr;
}

// Only these end the skip test, so "pix" still finds "PI" and leaves the "x"
// to the next token.
bool continuesWord(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

const NameEntry* findConstRow(const NameEntry* table, const char* text) {
    if (!text) return nullptr;
    for (const NameEntry* row = table; !isEndRow(*row); ++row)
        if (nameStarts(text, *row) && !continuesWord(text[std::strlen(row->name)])) return row;
    return nullptr;
}

}  // namespace

const NameEntry* findFunc(const char* text) { return findRow(funcs, text); }
const NameEntry* findConst(const char* text) { return findConstRow(consts, text); }
const OperatorEntry* findOpr(const char* text) { return findRow(oprs, text); }

const NameEntry* findScriptFunc(const char* text) { return findRow(scriptFuncs, text); }
const NameEntry* findScriptConst(const char* text) { return findConstRow(scriptConsts, text); }
const OperatorEntry* findScriptOpr(const char* text) { return findRow(scriptOprs, text); }

}  // namespace vorn
