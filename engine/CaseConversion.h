#pragma once
// Case conversion of UTF-8 text. The letters with a case are the ASCII ones
// and the Latin-1 letters U+00C0-U+00DE / U+00E0-U+00FE (without the
// multiplication and division signs); their two cases have the same UTF-8
// length, so conversion never changes the length of a text. Other
// characters, and bytes that are not well-formed UTF-8, pass unchanged.

#include <string>

namespace vorn {

// The upper case of a code point: lower-case letters above less 32, every
// other code point unchanged.
char32_t charToUpper(char32_t c);

inline constexpr int kUpperCase = 0;
inline constexpr int kLowerCase = 1;
// A word starts at the start of the text and after any character that is not
// a letter (digits included): its first letter goes to upper case and the
// rest of its letters to lower case.
inline constexpr int kTitleCase = 2;

// Converts a zero-terminated text in place; any other mode changes nothing.
void convertCase(char* text, int mode);
void convertCase(std::string& text, int mode);

}  // namespace vorn
