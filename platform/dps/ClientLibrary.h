#pragma once

namespace vorn {

// The few drawing-context calls the program makes outside its batches, on
// the current context. Each writes straight to the context; a caller that
// also batches through the drawing layer flushes it first.

// 1 in result when the point (user space) lies in what the current path
// would paint if filled, else 0 (also when there is no current context).
void PSinfill(float x, float y, int* result);

// Instance drawing on or off; a rectangle of it taken away; all of it
// taken away.
void PSsetinstance(int flag);
void PShideinstance(float x, float y, float width, float height);
void PSnewinstance();

}  // namespace vorn
