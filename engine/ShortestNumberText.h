#pragma once
// The shortest text of a number, as std::to_chars writes it: the text that a
// compact number cell stands for. Loading asks of every number cell whether
// its stored text is that one, so the question has a quick answer for the
// usual texts.

#include <cstddef>

namespace vorn {

// The text, zero-terminated; returns its length.
std::size_t writeShortestNumber(char (&buffer)[32], double x);
// Whether text is what writeShortestNumber writes for x.
bool isShortestNumberText(const char* text, double x);

}  // namespace vorn
