#pragma once
// The body of the workbook window's sheet view record (type 21): the
// current cell, the selected range, the selection's fallback cell and the
// visible rectangle. The sheet view fills one of these before saving and
// applies it after loading; this file only turns it into bytes and back.

#include "engine/CellAddress.h"
#include "engine/Geometry.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>

namespace vorn {

inline constexpr std::uint32_t kSheetViewRecordType = 21;

struct SheetViewRecord {
    CellAddress address = CellAddress::none();     // the current cell
    CellAddress upperLeft = CellAddress::none();   // -1.0 when only the current cell is selected
    CellAddress lowerRight = CellAddress::none();
    CellAddress home = CellAddress::none();        // the selection's fallback cell
    VRect visibleRect;                             // in the view's coordinates
    // The view's highlight corners: not stored; reading sets them together
    // with upperLeft and lowerRight, so a body that stops between the two
    // sets one pair and not the other, as the view expects.
    CellAddress hlUl = CellAddress::none();
    CellAddress hlLr = CellAddress::none();
};

// "d" address, upperLeft, lowerRight, home, then the rectangle as four "f"
// (x, y, width, height).
ByteBuffer writeSheetViewRecord(const SheetViewRecord& record);

// Reads a body into record, field by field, and returns the rectangle read.
// The view's state is not worth failing a load for: at the first value that
// is missing, of another type or out of range (an address that is neither a
// cell of a sheet nor -1.0, a rectangle that is not finite or has a
// negative size), reading stops, the fields read so far keep their new
// values, the others keep their old ones, and the result is the zero
// rectangle. complete (may be null) tells whether the whole body was read.
VRect readSheetViewRecord(const ByteBuffer& body, SheetViewRecord& record, bool* complete = nullptr);

}  // namespace vorn
