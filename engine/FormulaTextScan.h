#pragma once
// Readers of formula text: the body of a string constant, a label
// name, one argument of an argument list. Each reads zero-terminated UTF-8;
// the characters they look for are all ASCII, so a multi-byte character is
// always copied whole.

#include <string>

namespace vorn {

// Reads the body of a string constant; source points just after the opening
// double quote. The body ends at the end of the text or at a double quote not
// followed by another. A doubled double quote gives one, a backslash gives
// the character after it as it is, a backslash at the very end is kept.
// body receives the value; source is left on the closing quote (or the NUL).
void moveStringToBuffer(const char*& source, std::string& body);

// The length of the label name at the start of text, 0 when there is none:
// "A"-"Z", "a"-"z", "_" or "\\" first, then letters, digits, "_", "$", "?",
// "\\" or ".". A name that is a formula constant (in any case) is no label.
int isLabel(const char* text);

// Reads one argument of an argument list into param: up to the end or to a
// ",", ";" or ":" outside parentheses and string constants. Parentheses and
// whole string constants (quotes, doubled quotes and backslash pairs kept)
// are copied. text moves past the delimiter, or stays on the NUL at the end,
// and is also returned.
const char* getAParam(const char*& text, std::string& param);

}  // namespace vorn
