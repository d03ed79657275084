#pragma once

namespace vorn {

// The fixed procedures sent straight to the current drawing context: the
// stroke hit test, the search for one of our windows under a point, the
// fill-pattern definitions for printing, and the two shapes of the tab
// strip. Each writes to the context directly, so a caller that also draws
// through dpsc flushes it first.

// 1 in hit when an 8 x 8 square centred on (x, y) touches what the current
// path would paint if stroked with the current line width, caps and joins.
void PShitLine(float x, float y, int* hit);

// The frontmost of our windows at a point of the screen (global coordinates,
// y down): its number in window, and the point in its coordinates in wx and
// wy (set only when a window is found). Window 0 means none of ours.
void PSWfindownedwindow(float x, float y, float* wx, float* wy, int* window);

// The fill-pattern definitions: 1-10, 11-20, ..., 71-80, then 81-87 with
// the pattern array.
void PSsetuppattern0();
void PSsetuppattern1();
void PSsetuppattern2();
void PSsetuppattern3();
void PSsetuppattern4();
void PSsetuppattern5();
void PSsetuppattern6();
void PSsetuppattern7();
void PSsetuppattern8();

// One tab of a tab strip, its origin at (x, y) in unflipped coordinates.
// Only orientation 2 (tabs along the bottom edge of the content) is drawn.
void PSWDrawTab(float width, float x, float y, float width2, float red, float green, float blue, const char* title,
                int orientation, int selected, int unused, int colored, int background, int first);

// The frame around the content of a tabbed view.
void PSWDrawTabSheet(float width, float height, float x, float y, float pageSize, float red, float green, float blue,
                     int colored, int fillPage, int hasTabs, int orientation, int sheetTone, int backgroundTone);

}  // namespace vorn
