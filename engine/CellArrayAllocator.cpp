#include "engine/CellArrayAllocator.h"

#include <cassert>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VORN_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VORN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VORN_POISON(p, n) ((void)(p), (void)(n))
#define VORN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace cellpool {
namespace {

// Small enough that a block stays on the ordinary heap, so the heap's own
// figures still count the cells.
constexpr std::size_t kSlotsPerBlock = 256;

struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    std::size_t slotSize = 0;
    FreeSlot* free = nullptr;
    // The unused tail of the newest block, handed out in order.
    char* fresh = nullptr;
    std::size_t freshLeft = 0;
    // Every block, so that they stay reachable (and are not reported as leaks).
    std::vector<void*> blocks;
};

Pool& pool() {
    static Pool* shared = new Pool;
    return *shared;
}

std::size_t roundedSize(std::size_t size, std::size_t align) {
    if (align < alignof(FreeSlot)) align = alignof(FreeSlot);
    const std::size_t atLeast = size < sizeof(FreeSlot) ? sizeof(FreeSlot) : size;
    return (atLeast + align - 1) / align * align;
}

}  // namespace

void* take(std::size_t size, std::size_t align) {
    Pool& p = pool();
    const std::size_t slot = roundedSize(size, align);
    assert(p.slotSize == 0 || p.slotSize == slot);
    p.slotSize = slot;
    if (p.free) {
        FreeSlot* s = p.free;
        VORN_UNPOISON(s, slot);
        p.free = s->next;
        return s;
    }
    if (p.freshLeft == 0) {
        p.blocks.reserve(p.blocks.size() + 1);
        p.fresh = static_cast<char*>(::operator new(slot * kSlotsPerBlock));
        p.blocks.push_back(p.fresh);
        p.freshLeft = kSlotsPerBlock;
    }
    void* s = p.fresh;
    p.fresh += slot;
    --p.freshLeft;
    return s;
}

void give(void* slot, std::size_t size, std::size_t align) {
    if (!slot) return;
    Pool& p = pool();
    auto* s = static_cast<FreeSlot*>(slot);
    s->next = p.free;
    p.free = s;
    VORN_POISON(s, roundedSize(size, align));
}

}  // namespace cellpool
