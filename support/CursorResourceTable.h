#pragma once

namespace vorn {

// The custom mouse cursors by id: image file and hot spot (in points of the
// 16 by 16 image).

inline constexpr int kNumCursors = 6;

enum CursorId : int {
    kCursorResizeRight = 0,   // resizing on the rulers and fixed panes
    kCursorResizeLeftRight = 1,
    kCursorResizeUpDown = 2,
    kCursorResizeDown = 3,    // resizing on the rulers and fixed panes
    kCursorMoveCells = 4,     // dragging cells to move them
    kCursorCopyCells = 5,     // dragging cells to copy them
};

struct CursorResource {
    const char* imageFile;
    int hotSpotX;
    int hotSpotY;
};

// The row of a cursor id, or null outside 0..5.
const CursorResource* cursorResource(int cursor);

}  // namespace vorn
