#pragma once
// Range snapshots for undo: the cell archive of a range, taken through the
// in-process pasteboard "tmpVornPb" (declared with the cell archive alone,
// emptied again once the data is out), and put back through the same
// pasteboard. See CellArchive.h for the files of this group.

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"

namespace vorn {

class Sheet;

// The cell archive of first..last of the sheet, through the named
// pasteboard (kUndoPboardName unless told otherwise).
ByteBuffer takeRangeSnapshot(Sheet& sheet, CellAddress first, CellAddress last, const char* boardName = nullptr);

// Deletes the cells of first..last (without report) and pastes the
// snapshot there through "tmpVornPb"; 0 when the snapshot could not be
// pasted (its alert shown).
int putRangeSnapshot(Sheet& sheet, CellAddress first, CellAddress last, const ByteBuffer& snapshot);

}  // namespace vorn
