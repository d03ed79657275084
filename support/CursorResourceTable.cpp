/*
 * Finds a cursor's image file and hot spot by using its id as an array index.
 */
#include "support/CursorResourceTable.h"

#include <cstddef>

namespace vorn {

namespace {

// Rows stand in the order of CursorId; moving one gives its id the wrong image.
constexpr CursorResource kCursorResources[kNumCursors] = {
    {"HScroll-01R.BW.tiff", 2, 8},
    {"HScroll-03LR.BW.tiff", 8, 8},
    {"VScroll-03UD.BW.tiff", 8, 8},
    {"VScroll-01D.BW.tiff", 8, 1},
    {"DScroll-03a.BW.tiff", 6, 6},
    {"copy.tiff", 6, 6},
};

}  // namespace

const CursorResource* cursorResource(int cursor) {
    if (cursor < 0 || cursor >= kNumCursors) return nullptr;
    return &kCursorResources[static_cast<std::size_t>(cursor)];
}

}  // namespace vorn
