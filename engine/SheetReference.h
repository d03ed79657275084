#pragma once
// User-typed references that may name a sheet of the workbook before the
// range ("\"Sales\"!A1:B5", "\"Sales\"::A1", "A1:B5"), as the go-to
// command, extracts, panels, charts, queries and scenarios take them. A
// named sheet is found through the workbook behind the given sheet's bridge.
//
// A reference into another workbook ("[/path/book]\"Sheet\"!A1") is not
// resolved here: it is reported as such, never as a reference to this
// workbook (sheet key 0 would read as the given sheet itself).

#include "engine/CellAddress.h"

#include <cstdint>
#include <string>

namespace vorn {

class Sheet;

// Results of the two readers.
inline constexpr int kReferenceNotValid = 0;
inline constexpr int kReferenceResolved = 1;
inline constexpr int kReferenceOtherWorkbook = -1;

// The sheet part of a reference in NUL-terminated 16-bit text, leading white
// space skipped: a double-quoted sheet name of sheet's workbook gives
// kReferenceResolved with that sheet's key in key; a text beginning "[" gives
// kReferenceOtherWorkbook with key 0; anything else (no closing quote, no
// such sheet, no quote at all, no workbook) kReferenceNotValid, key
// untouched.
int isValidReference(const char16_t* text, const Sheet* sheet, std::uint16_t& key);

// A reference of at most kMaxAddressTextLength characters (counted as 16-bit
// units). With "!" or "::" after an optional sheet name: the range after
// the separator, on the named sheet. Without: the range on sheet itself (its
// own key). A single cell leaves second at no cell; callers take that as a
// one-cell range.
//
// Returns kReferenceResolved with the corners and key set; for a text
// beginning "[" whose range reads, kReferenceOtherWorkbook with the corners
// read and key 0; otherwise kReferenceNotValid with both corners no cell.
// Only kReferenceResolved names cells of this workbook.
int isValidAddress(const std::string& text, CellAddress& first, CellAddress& second, std::uint16_t& key,
                   const Sheet* sheet);

}  // namespace vorn
