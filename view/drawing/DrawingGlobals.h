#pragma once

namespace vorn {

// The drawing objects every view shares: dpsc (the batching drawing object)
// and dpm (the text metrics), both in the zone for drawing buffers. The
// application makes them once at launch; tests make and drop them.

struct DPSChat;
struct TbMetrics;
struct Zone;

extern DPSChat* dpsc;
extern TbMetrics* dpm;
extern Zone* drawingZone;

// Makes dpsc and dpm (zero-filled, then init) unless they exist, and gives
// the engine the routine that draws cell borders. dpm starts with the user
// font of size 12 from the current font provider.
void createDrawingObjects();

// Frees both and takes the border routine back; for tests, which make them
// afresh around each case.
void destroyDrawingObjects();

}  // namespace vorn
