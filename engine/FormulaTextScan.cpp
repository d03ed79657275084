/*
 * Three separate readers that walk zero-terminated text one byte at a time. moveStringToBuffer
 * decodes quotes and backslashes into the plain value, while getAParam, through
 * copyStringConstant, keeps string constants as written and so never mistakes a comma or
 * parenthesis inside one for its own.
 */
#include "engine/FormulaTextScan.h"

#include "engine/StringCompare.h"
#include "formula/NameTables.h"

#include <cstring>

namespace vorn {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool startsLabel(char c) { return isAsciiLetter(c) || c == '_' || c == '\\'; }

bool continuesLabel(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '?' ||
           c == '\\' || c == '.';
}

bool isConstantName(const char* text, int length) {
    // Lengths must agree as well, so a name that merely begins with a constant's name is still a
    // label.
    for (const NameEntry* row = consts; !isEndRow(*row); ++row)
        if (static_cast<int>(std::strlen(row->name)) == length && Tbstrcmp(text, row->name, length) == 0)
            return true;
    return false;
}

// Copies a string constant whole, from its opening quote to its closing one
// or the end of the text; returns the position after what it copied.
const char* copyStringConstant(const char* p, std::string& out) {
    out += *p++;
    while (*p) {
        // The character after a backslash is copied along with it, so an escaped quote does not
        // end the constant.
        if (*p == '\\') {
            out += *p++;
            if (*p) out += *p++;
        } else if (*p == '"') {
            out += *p++;
            // A quote directly after a quote is a doubled one and the constant goes on; anything
            // else means it has ended.
            if (*p != '"') break;
            out += *p++;
        } else {
            out += *p++;
        }
    }
    return p;
}

}  // namespace

void moveStringToBuffer(const char*& source, std::string& body) {
    body.clear();
    if (!source) return;
    const char* p = source;
    while (*p) {
        if (*p == '"') {
            // Reading p[1] is within the text, as *p is not the NUL. The body a""b\"c" gives a"b"c
            // and leaves source on the last quote.
            if (p[1] != '"') break;
            body += '"';
            p += 2;
        } else if (*p == '\\' && p[1]) {
            body += p[1];
            p += 2;
        } else {
            body += *p++;
        }
    }
    source = p;
}

int isLabel(const char* text) {
    if (!text || !startsLabel(text[0])) return 0;
    int length = 1;
    while (continuesLabel(text[length])) ++length;
    return isConstantName(text, length) ? 0 : length;
}

// From SUM(1,2),3 this reads SUM(1,2) and leaves text on the 3. A null text gives an empty param
// and stays null.
const char* getAParam(const char*& text, std::string& param) {
    param.clear();
    if (!text) return text;
    const char* p = text;
    int depth = 0;
    while (*p) {
        const char c = *p;
        if (c == '"') {
            p = copyStringConstant(p, param);
            continue;
        }
        if (depth == 0 && (c == ',' || c == ';' || c == ':')) {
            ++p;
            break;
        }
        if (c == '(') ++depth;
        // An unmatched ")" is copied but leaves depth at 0, so the next delimiter still ends the
        // argument.
        if (c == ')' && depth > 0) --depth;
        param += c;
        ++p;
    }
    text = p;
    return p;
}

}  // namespace vorn
