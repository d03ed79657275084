#pragma once
// Pasting what a pasteboard holds into a destination range of a sheet:
// the cell archive of CellArchive.h (plain, values only, formats only, or
// combined by arithmetic), or text, as typed entries. See CellArchive.h for
// the files of this group.
//
// An archive is read and checked whole before anything changes: a damaged
// archive (truncated, a record of the wrong kind or length, a tag that is
// no cell, a font outside the archive's font table, a format given by index,
// a range with corners out of order or past maxCoord, a cell outside its
// range) gives one "Paste" alert and pastes nothing.
//
// A one-column (one-row) destination takes the source's extent once; a
// larger one must be a whole multiple of the source and is tiled with
// copies. The far corner of a whole-row or whole-column destination is
// taken within the sheet's rows and columns, and such a dimension takes as
// many whole copies as fit.

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"

#include <string_view>

namespace vorn {

class Pasteboard;
class Sheet;

enum PasteMode : int { kPasteAll = 0, kPasteValues = 1, kPasteFormats = 2, kPasteArithmetic = 3 };
// Operation codes of kPasteArithmetic: destination op pasted.
enum PasteOperation : int { kPasteAdd = 0, kPasteSubtract = 1, kPasteMultiply = 2, kPasteDivide = 3 };

// The first usable type of the board (null: the general pasteboard), in its
// order: graph data, the cell archive, "TbAsciiType" with three or more separators
// (then the string entry), the string type; a picture pastes nothing and
// answers 1. 0 when nothing was pasted.
int pasteRangeFrom(Sheet& sheet, CellAddress start, CellAddress end, Pasteboard* board);

// What pastes graph data ("VornGraphType") into a sheet, installed by the
// charts layer: 1 when a graph was made. Without one graph data pastes
// nothing. Returns the routine it replaces.
using GraphPasteRoutine = int (*)(Sheet& sheet, const ByteBuffer& data);
GraphPasteRoutine setGraphPasteRoutine(GraphPasteRoutine routine);
// What copies graph `graphNumber` of a sheet to the general pasteboard,
// installed by the charts layer beside the paste routine, so the sheet view
// copies a graph without knowing the chart model. Without one a graph copies
// nothing. Returns the routine it replaces.
using GraphCopyRoutine = void (*)(Sheet& sheet, int graphNumber);
GraphCopyRoutine setGraphCopyRoutine(GraphCopyRoutine routine);
void copyGraphToPasteboard(Sheet& sheet, int graphNumber);

// 1 when the archive was pasted, 0 when it was damaged, declined or of the
// wrong size (each with its alert).
char readTbCellData(Sheet& sheet, CellAddress start, CellAddress end, const ByteBuffer& data, int mode,
                    int operation);

// Paste special from the general pasteboard's cell archive; 0 without one.
int pasteValueRange(Sheet& sheet, CellAddress start, CellAddress end);
int pasteFormatRange(Sheet& sheet, CellAddress start, CellAddress end);
int pasteAddRange(Sheet& sheet, CellAddress start, CellAddress end, int operation);

// Text at start..end (a single cell: without limit), fields ending at tab,
// CR or LF: a tab moves one column on, CR or LF to the start column of the
// next row. A field is entered as typed; an empty one empties an existing
// cell (its format stays). Other control characters are dropped.
void pasteText(Sheet& sheet, CellAddress start, CellAddress end, std::string_view text);

// Where a paste from the board at start..end would change the sheet: from
// start to the far corner of the area it fills, at least end, within the
// sheet's rows and columns as they will be. start..end when the board holds
// nothing to paste. The undo of a paste snapshots this area.
void pasteArea(Sheet& sheet, CellAddress start, CellAddress end, Pasteboard* board, CellAddress& areaEnd);

}  // namespace vorn
