#pragma once
// The allocator of a row's cell array. A row of one cell (a column of
// figures has a million of them) gets its array from a pool of cell-sized
// slots handed out in order from blocks, so that such rows lie next to each
// other in memory instead of among the texts allocated with them: a walk
// down the column then reads the cells without reading those texts too.
// Every other size comes from the heap as usual.
//
// The pool is not thread-safe; the engine runs on one thread. Freed slots go
// back to the pool (they are poisoned for the address sanitizer while free)
// and its blocks live as long as the program.

#include <cstddef>
#include <memory>

namespace cellpool {

// One slot of size bytes aligned to align (at most the heap's alignment);
// every call passes the same two.
void* take(std::size_t size, std::size_t align);
void give(void* slot, std::size_t size, std::size_t align);

}  // namespace cellpool

template <class T>
struct CellArrayAllocator {
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t));

    CellArrayAllocator() noexcept = default;
    template <class U>
    CellArrayAllocator(const CellArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1) return static_cast<T*>(cellpool::take(sizeof(T), alignof(T)));
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1) return cellpool::give(p, sizeof(T), alignof(T));
        std::allocator<T>{}.deallocate(p, n);
    }

    friend bool operator==(const CellArrayAllocator&, const CellArrayAllocator&) noexcept { return true; }
};
