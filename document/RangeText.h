#pragma once
// Ranges as delimited text: the text of a copied range (tab and LF), the
// export of a range with chosen delimiters, and the import of delimited
// text into a sheet. Numbers are written as the shortest text that reads
// back to the same double; strings as they are; other values as the cell
// shows them; formulas as their current values. The export puts a field
// that holds a delimiter, a quote or a line end in double quotes, so that
// the import reads back every cell's text (DelimitedTextReader.h).
//
// Import takes each field exactly as it stands between two delimiters (no
// white space is skipped, so a tab or a blank may be the delimiter; quoted
// fields as DelimitedTextReader.h says) and enters it as if typed into its
// cell; an empty field leaves the cell alone. A text that is not UTF-8 is
// read as Latin-1, and NUL bytes are dropped from fields.
//
// RangeText.cpp holds the texts and the import of a text in hand,
// TabTextFileImport.cpp the import of a file, a block at a time.

#include "engine/CellAddress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vorn {

class ACell;
class Sheet;

// The escape texts "\t", "\r" and "\n" (backslash and a letter) stand for
// tab, CR and LF; any other text is taken as it is.
std::string decodeDelimiter(std::string_view spec);

// The text of first..last (corners in order): every position of the range,
// clamped to the sheet's rows and columns, the column delimiter after each
// column but the last and the row delimiter after every row. The
// delimiters are used as given (not decoded); quoteFields quotes the
// fields that need it.
std::string rangeText(Sheet& sheet, CellAddress first, CellAddress last, std::string_view colDelim,
                      std::string_view rowDelim, bool quoteFields = false);

// The export text of first..last with delimiters given as the user typed
// them (decoded first).
std::string writeTabText(Sheet& sheet, CellAddress first, CellAddress last, std::string_view colDelim,
                         std::string_view rowDelim);

// Writes the export text to path through a temporary file renamed over it
// (platform/foundation/SafeSaveFile). A failure alerts "File IO Error:" with the reason
// and leaves an old file at path as it was; the answer is false.
bool exportTabTextToFile(Sheet& sheet, CellAddress first, CellAddress last, std::string_view colDelim,
                         std::string_view rowDelim, const std::string& path);

enum class TabTextResult { Read, RowDelimiterInvalid, ColumnDelimiterInvalid, CannotRead, Stopped };

// Fills the sheet from A1 with the text, the delimiters as the user typed
// them. Without the row delimiter anywhere in the text: alert "Text Import"
// / "Row delimiter may be invalid", the sheet unchanged. A field not
// followed by the column delimiter nor the end of its line cannot happen
// (fields run up to either); an empty column delimiter alerts "Column
// delimiter may be invalid" and reads each line into its first column.
// Either way the sheet is finished as after a full import: sizes worked out
// again, the sheet redrawn, the workbook marked changed.
TabTextResult readTabText(Sheet& sheet, std::string_view text, std::string_view colDelim,
                          std::string_view rowDelim);

// Told after each block of a file import: the bytes gone through so far and
// how many there are in all (the file is gone through twice: once to see
// its encoding and row delimiter, once to read it). False stops the import.
using TabTextProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The bytes a file import reads at once.
inline constexpr std::size_t kTabTextBlockBytes = 4u << 20;

// readTabText of a file, read a block at a time so that only the cells and
// a block or two are held at once. CannotRead when the file cannot be
// opened or read (no alert: the caller tells); Stopped when the progress
// said so: the sheet then holds part of the file, unfinished, and is for
// the caller to throw away.
TabTextResult readTabTextFile(Sheet& sheet, const std::string& path, std::string_view colDelim,
                              std::string_view rowDelim, const TabTextProgress& progress = {});

// What an import does once the cells are in: sizes worked out again and the
// sheet's change reported when it grew, a redraw when recalculation is
// manual, the workbook marked changed.
void finishTabTextImport(Sheet& sheet, bool grew);

// The text as UTF-8: as it is when it is UTF-8, else each byte read as a
// Latin-1 character.
std::string textAsUtf8(std::string_view bytes);

// The text of one cell as the range text gives it.
std::string cellText(ACell& cell);

}  // namespace vorn
