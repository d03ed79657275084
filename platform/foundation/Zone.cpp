/*
 * Forwards each request to the C heap whatever the zone, throwing std::bad_alloc where the heap
 * returns null.
 */
#include "platform/foundation/Zone.h"

#include <cstdlib>
#include <new>

namespace vorn {

struct Zone {
    int unused = 0;
};

Zone* defaultZone() {
    static Zone zone;
    return &zone;
}

void* zoneCalloc(Zone*, std::size_t count, std::size_t size) {
    // Zero is raised to 1 because calloc may return null for an empty request, which would look
    // like failure.
    void* p = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* zoneMalloc(Zone*, std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* zoneRealloc(Zone*, void* block, std::size_t size) {
    void* p = std::realloc(block, size == 0 ? 1 : size);
    // A failed realloc leaves block valid and still the caller's.
    if (!p) throw std::bad_alloc();
    return p;
}

void zoneFree(Zone*, void* block) { std::free(block); }

}  // namespace vorn
