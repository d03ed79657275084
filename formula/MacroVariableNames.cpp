/*
 * Measures a macro variable name at the start of a text, with one scan serving both leads.
 */
#include "formula/MacroVariableNames.h"

namespace vorn {

namespace {

bool continuesVariable(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '?' || c == '\\' || c == '.';
}

int variableLength(const char* text, char lead) {
    if (!text || text[0] != lead) return 0;
    // The lead counts, so "$ab+1" gives 3; the terminating zero ends the scan.
    int length = 1;
    while (continuesVariable(text[length])) ++length;
    return length;
}

}  // namespace

int isGlobalVar(const char* text) { return variableLength(text, '?'); }

int isLocalVar(const char* text) { return variableLength(text, '$'); }

}  // namespace vorn
