#pragma once
// A range of a sheet on a pasteboard: the cell archive (the one exact form,
// which every paste, drag and undo snapshot reads back), the range's text
// for other programs, and the PostScript entry. The archive is a typed
// stream: the head, then the range record (22: the two corners as given),
// the font record (20: the sheet's whole font table) and the cells record
// (16: one tagged part of kind 4 per existing cell of the range, in row and
// then column order, each cell record with its format in full).
//
// The operations are spread over several files, one concern each: the
// archive and the forms of a copy (CellArchive.cpp), the range's text and
// delimited text (RangeText.cpp), reading the archive and pasting
// (RangePaste.cpp), range snapshots for undo (RangeSnapshot.cpp).

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class Pasteboard;
class Sheet;

inline constexpr const char* TbCellPboardType = "TbCellType";
inline constexpr const char* TbAsciiPboardType = "TbAsciiType";
inline constexpr const char* VornToFolioPboardType = "VornToFolioType";
inline constexpr const char* TbGraphPboardType = "VornGraphType";
// The in-process pasteboards of the undo snapshots.
inline constexpr const char* kUndoPboardName = "tmpVornPb";
inline constexpr const char* kUndoPboardName2 = "tmpVornPb2";

// Kinds of the archive's records.
inline constexpr std::uint32_t kArchiveRangeRecord = 22;
inline constexpr std::uint32_t kArchiveFontRecord = 20;
inline constexpr std::uint32_t kArchiveCellsRecord = 16;
inline constexpr std::uint32_t kArchiveCellPart = 4;

// The cell archive of first..last (corners in order).
ByteBuffer writeTbCellData(Sheet& sheet, CellAddress first, CellAddress last);

// Declares exactly the types on the board (null: the general pasteboard)
// and writes the forms named among them: the archive, the PostScript entry
// (empty), "TbAsciiType" (an archive of one data object, the text's UTF-8
// bytes) and the string type (the range's text). A refusal of the board
// alerts and writes no later form.
void copyRangeToBoard(Sheet& sheet, CellAddress first, CellAddress last, Pasteboard* board,
                      const std::vector<std::string>& types);
// The types of a Copy, in order: the archive always, "VornToFolioType" when
// the sheet offers it, then PostScript, "TbAsciiType" and the string type
// as the copy settings say.
std::vector<std::string> copyTypeList(const Sheet& sheet);
// copyRangeToBoard of the general pasteboard with the types of a Copy.
void copyRange(Sheet& sheet, CellAddress first, CellAddress last);
// copyRange, then Sheet::clearRange with the flag.
void cutRange(Sheet& sheet, CellAddress first, CellAddress last, int flag);

}  // namespace vorn
