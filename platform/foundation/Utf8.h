#pragma once
// UTF-8, the one text form inside the program. The decoder never reads past
// the text and never fails: each malformed sequence (bad lead byte, missing
// continuation, overlong form, surrogate, beyond U+10FFFF) gives one U+FFFD
// and steps over the longest prefix that could have begun a valid sequence,
// as Unicode recommends, so every byte is consumed exactly once.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at pos (which must be < text.size()); pos moves
// past it, by at least one byte.
char32_t utf8Next(std::string_view text, std::size_t& pos);
// The same over a pointer pair: the code point at p (p < end), p moving past it.
char32_t utf8Next(const char*& p, const char* end);

// Appends the UTF-8 form of cp; surrogates and values past U+10FFFF are
// appended as U+FFFD.
void utf8Append(std::string& out, char32_t cp);

// Number of code points, a malformed sequence counting as one.
std::size_t utf8Length(std::string_view text);

bool utf8IsValid(std::string_view text);

// The text with each malformed sequence replaced by U+FFFD.
std::string utf8Repaired(std::string_view text);

// The byte length of the longest prefix of text that holds at most maxBytes
// bytes and ends on a character boundary.
std::size_t utf8PrefixWithin(std::string_view text, std::size_t maxBytes);

// The text in ISO Latin-1, each character outside it as '?'.
std::string utf8ToLatin1(std::string_view text);

}  // namespace vorn
