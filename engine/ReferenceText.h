#pragma once
// Reference text in 8-bit (UTF-8) text: cells such as B7 or $B$7 and ranges
// such as A1:C10. Readers take NUL-terminated text or a bounded view, never
// look past its end and report failure only by their result; they allocate
// nothing. Writers produce text that the readers read back to the same
// address, for every address a sheet can hold.
//
// Readers accept letters of either case (at most kMaxColumnLetters) and a row
// number of at most 10 digits; a column above maxCoord, or a row outside
// 0..maxCoord once the number is taken as written (see rowsAsWritten), is no
// cell. With rowsAsWritten nonzero the number is the 0-based row itself,
// otherwise the row is the number minus one.

#include "engine/CellAddress.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

// Room for the longest address text ("$CLIQILL$1073741824") and a NUL.
inline constexpr std::size_t kAddressTextSize = 20;
// Room for two address texts, the colon and a NUL.
inline constexpr std::size_t kRangeTextSize = 2 * kAddressTextSize;
// isValidAddress refuses texts of more characters than this.
inline constexpr std::size_t kMaxAddressTextLength = 890;

// Past leading blanks and tabs; a null pointer comes back unchanged.
const char* passW(const char* text);

// A cell at the very start of the text (no blanks skipped). Returns the
// characters read, 0 when the text does not start with a cell, or when the
// cell runs on into a longer name (a letter, digit, "_", "\", "$" or "?"
// after the digits). `out` is set only on success.
int isCellNum(const char* text, CellAddress& out, int rowsAsWritten);
int isCellNum(std::string_view text, CellAddress& out, int rowsAsWritten);

// The same with the weaker end test for the first corner of a range: only "_"
// after the digits makes it a name.
int isCellNumForRange(const char* text, CellAddress& out, int rowsAsWritten);
int isCellNumForRange(std::string_view text, CellAddress& out, int rowsAsWritten);

// A range at the start of the text: a cell, blanks or tabs, one of the
// separators "...", "..", ":", "." or the ellipsis U+2026, and directly a
// second cell. Returns the characters read up to the end of the second cell,
// 0 when there is no range. The corners are set only on success and are not
// sorted.
int isRange(const char* text, CellAddress& first, CellAddress& second, int rowsAsWritten);
int isRange(std::string_view text, CellAddress& first, CellAddress& second, int rowsAsWritten);

// 1 when the text starts with a range, or else with a cell (both corners are
// then that cell); 0 otherwise, with both corners set to no cell. Texts longer
// than kMaxAddressTextLength characters are refused unread.
int isValidAddress(const char* text, CellAddress& first, CellAddress& second, int rowsAsWritten);
int isValidAddress(std::string_view text, CellAddress& first, CellAddress& second, int rowsAsWritten);

// Writes the address text ("NULL AD" for no cell) into `buf` as snprintf does;
// returns the length of the whole text. kAddressTextSize is always enough.
int adToStr(CellAddress address, char* buf, std::size_t size);
// Replaces the contents of `out` by the address text.
void adToStr(CellAddress address, std::string& out);

// The two address texts joined by ":"; kRangeTextSize is always enough.
int rangeToStr(CellAddress first, CellAddress second, char* buf, std::size_t size);
void rangeToStr(CellAddress first, CellAddress second, std::string& out);

}  // namespace vorn
