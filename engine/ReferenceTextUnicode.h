#pragma once
// Reference text in 16-bit text and in string objects (UTF-8 std::string),
// with the same rules as the 8-bit readers and writers of ReferenceText.h.

#include "engine/CellAddress.h"
#include "engine/TextRange.h"

#include <string>
#include <string_view>

namespace vorn {

// Past leading white space (tab and the Unicode space separators); a null
// pointer comes back unchanged.
const char16_t* passUniW(const char16_t* text);

// A cell at the start of 16-bit text, with the end test of the first corner of
// a range (only "_" after the digits makes it a name). Returns the characters
// read, 0 when none; `out` is set only on success.
int isUnicharCellAd(const char16_t* text, CellAddress& out, int rowsAsWritten);
int isUnicharCellAd(std::u16string_view text, CellAddress& out, int rowsAsWritten);

// A cell or range in a user-typed reference, which may name a sheet
// ("\"Sheet\"!A1:B2", "\"Sheet\"::A1", "[/path/book]\"Sheet\"!A1"). Leading
// blanks and tabs are skipped. The result's location is the byte offset where
// the first cell begins and its length runs to the end of the last cell read;
// kTextNotFound when there is none. When fewer than three characters follow
// the first cell, that cell alone is the result and `second` stays no cell.
// Both corners are no cell unless something was found.
TextRange isNSStringRange(std::string_view text, CellAddress& first, CellAddress& second);

// The address text as a new string ("NULL AD" for no cell).
std::string adToNSStr(CellAddress address);
// The two address texts joined by ":".
std::string rangeToNSStr(CellAddress first, CellAddress second);

}  // namespace vorn
