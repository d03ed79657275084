// Lookups over the name tables in table order (the first row whose name
// starts the text wins), among the rows that share the text's first
// character.

#include "engine/StringCompare.h"
#include "formula/NameTables.h"
#include "formula/ScriptNameTables.h"

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace vorn {

namespace {

char foldedByte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <typename Row>
bool nameStarts(const char* text, const Row& row) {
    // Most rows differ in their first character: that is told before the
    // name's length is measured.
    if (foldedByte(text[0]) != foldedByte(row.name[0])) return false;
    const int length = static_cast<int>(std::strlen(row.name));
    return length > 0 && Tbstrcmp(text, row.name, length) == 0;
}

// The rows of a table by the folded first character of their names, each
// list in table order, so that the first match is the one a scan of the
// whole table finds.
template <typename Row>
const std::vector<const Row*>& rowsStartingWith(const Row* table, char first) {
    using Index = std::array<std::vector<const Row*>, 256>;
    static std::map<const Row*, Index> indexes;
    auto [entry, made] = indexes.try_emplace(table);
    if (made)
        for (const Row* row = table; !isEndRow(*row); ++row)
            entry->second[static_cast<unsigned char>(foldedByte(row->name[0]))].push_back(row);
    return entry->second[static_cast<unsigned char>(foldedByte(first))];
}

template <typename Row>
const Row* findRow(const Row* table, const char* text) {
    if (!text) return nullptr;
    for (const Row* row : rowsStartingWith(table, text[0]))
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
