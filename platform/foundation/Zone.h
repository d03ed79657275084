#pragma once
// Allocation zones. Engine objects name the zone they allocate from; every
// zone is the default heap here, so a zone is only a handle that keeps the
// engine's calls in their shape. Memory from any zone is freed with zoneFree.

#include <cstddef>

namespace vorn {

struct Zone;

Zone* defaultZone();

// Zeroed memory for count elements of size bytes; throws std::bad_alloc.
void* zoneCalloc(Zone* zone, std::size_t count, std::size_t size);
void* zoneMalloc(Zone* zone, std::size_t size);
void* zoneRealloc(Zone* zone, void* block, std::size_t size);
void zoneFree(Zone* zone, void* block);

}  // namespace vorn
