#pragma once
// Column letters: a column number in bijective base 26, A standing for 1 up
// to Z for 26, so column 0 is A, 25 is Z, 26 is AA, 702 is AAA and maxCoord
// is CLIQILL. Seven letters cover every column a sheet can hold.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn {

inline constexpr int kMaxColumnLetters = 7;
// Room for the letters of any 32-bit column and the terminating NUL.
inline constexpr std::size_t kColumnTextSize = 8;
// What ltoi answers for letters that name no column of a sheet.
inline constexpr unsigned kNoColumn = 0x40000000;

// The 0-based column of `count` upper-case letters; kNoColumn when the column
// is above maxCoord, the count is not 1..kMaxColumnLetters or a character is
// not an upper-case letter.
unsigned ltoi(const char* letters, int count);

// Writes the letters of `column` and a NUL into `buf` as snprintf does: at most
// size - 1 letters, always terminated when size > 0. Returns the number of
// letters the whole text needs.
int colCellStr(unsigned column, char* buf, std::size_t size);
std::string colCellStr(unsigned column);

// Replaces the contents of `out` by the letters of `column`.
void colCellNSStr(unsigned column, std::string& out);

}  // namespace vorn
