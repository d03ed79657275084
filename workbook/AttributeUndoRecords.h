#pragma once
// The undo records of the font, colour and border changes: typed streams of
// one entry per address, without a header or a count, read entry by entry
// until the stream ends.
//
//   font    data font name (UTF-8), "f" point size, "d" address
//   colour  "i" has background, "I" background word, "I" text word, "d" address
//   border  "i" kind, "i" top, "i" bottom, "i" left, "i" right, "d" address
//
// An address without a cell records the values of the sheet's default
// format. A record taken over a range holds every position of it within the
// sheet's rows and columns; over the whole sheet, where the setters change
// the format table in place and make no cells, it holds the existing cells
// and one entry at the no-cell address for the default format itself.
//
// A replay puts each entry back on the cell at its address, skipping
// addresses that have no cell, and returns a record of what it overwrote.
// An entry it cannot use is refused and the others still apply: a pattern
// past the fill patterns, a font size that is not a usable size, a font name
// of no characters, a record cut short (the entries before the cut apply).
// A font name that no longer names a font gives the default format's font.

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"

namespace vorn {

class Sheet;

ByteBuffer fontUndoRecord(Sheet& sheet, CellAddress start, CellAddress end);
ByteBuffer colorUndoRecord(Sheet& sheet, CellAddress start, CellAddress end);
ByteBuffer borderUndoRecord(Sheet& sheet, CellAddress start, CellAddress end);

ByteBuffer replayFonts(Sheet& sheet, const ByteBuffer& record);
ByteBuffer replayColors(Sheet& sheet, const ByteBuffer& record);
ByteBuffer replayBorders(Sheet& sheet, const ByteBuffer& record);

}  // namespace vorn
