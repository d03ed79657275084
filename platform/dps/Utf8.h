#pragma once
// Reading UTF-8 text one character at a time. Everything that counts the
// characters of a string sent for drawing uses this one reader, so the number
// of advances the batching layer sends always matches the number of glyphs the
// contexts draw: a byte that does not start a well-formed sequence is one
// character of its own (U+FFFD).

#include <cstddef>
#include <string>
#include <string_view>

constexpr char32_t replacementCharacter = 0xFFFD;

// The character at p (p < end), moving p past it.
char32_t nextUtf8Character(const char*& p, const char* end);

// The number of characters in the bytes.
std::size_t utf8CharacterCount(std::string_view text);

// The byte length of the longest prefix of text that holds at most
// maxBytes bytes and ends on a character boundary.
std::size_t utf8PrefixWithin(std::string_view text, std::size_t maxBytes);

// The text in ISO Latin-1, each character outside it as '?'.
std::string utf8ToLatin1(std::string_view text);
