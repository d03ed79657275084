#pragma once
// The cells of one row, by value and sorted by column, in a block of room
// for a power of two of them. Small blocks come from slabs of the cell pool
// (engine/CellArray.cpp) with no allocator overhead of their own and are
// named by a number, so a row of one cell costs its 32-byte record and the
// 8 bytes of this array. The array is moved bit for bit, as the row headers
// around it are. The pool serves the thread the stores live on.
//
// Only what the store does with a row is offered: growing by one insert or
// by appending, erasing, shrinking to a size, reading by position.

#include "engine/ACell.h"

#include <cstddef>
#include <cstdint>
#include <bit>
#include <cstring>

namespace vorn {

// The pool the blocks come from: a block is named by its size class (the
// room, a power of two of cells) and its number within the class.
namespace cellpool {
inline constexpr int kSlabShift = 11;  // 2048 cells a slab
inline constexpr int kClasses = 32;
// Each class's slabs by number. Every read of a row's cells finds its block
// here, so the look-up is inline: a walk down a tall sheet spent a third
// of its time calling it.
extern ACell* const* slabTables[kClasses];
inline ACell* blockAt(int sizeClass, std::uint32_t index) {
    const int shift = sizeClass <= kSlabShift ? kSlabShift - sizeClass : 0;
    return slabTables[sizeClass][index >> shift] + (std::size_t{index & ((1u << shift) - 1)} << sizeClass);
}
std::uint32_t take(int sizeClass);
void give(int sizeClass, std::uint32_t index);
}  // namespace cellpool

class CellArray {
public:
    using iterator = ACell*;
    using const_iterator = const ACell*;
    using value_type = ACell;

    CellArray() = default;
    CellArray(CellArray&& other) noexcept : size_(other.size_), block_(other.block_) { other.size_ = 0; }
    CellArray& operator=(CellArray&& other) noexcept {
        if (this != &other) {
            release();
            size_ = other.size_;
            block_ = other.block_;
            other.size_ = 0;
        }
        return *this;
    }
    CellArray(const CellArray&) = delete;
    CellArray& operator=(const CellArray&) = delete;
    ~CellArray() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The room of the block: the size rounded up to a power of two.
    std::size_t capacity() const { return size_ == 0 ? 0 : std::size_t{1} << classOf(size_); }

    ACell* data() { return size_ == 0 ? nullptr : cellpool::blockAt(classOf(size_), block_); }
    const ACell* data() const { return size_ == 0 ? nullptr : cellpool::blockAt(classOf(size_), block_); }
    ACell* begin() { return data(); }
    ACell* end() { return data() + size_; }
    const ACell* begin() const { return data(); }
    const ACell* end() const { return data() + size_; }
    ACell& operator[](std::size_t i) { return data()[i]; }
    const ACell& operator[](std::size_t i) const { return data()[i]; }
    ACell& front() { return data()[0]; }
    ACell& back() { return data()[size_ - 1]; }
    const ACell& front() const { return data()[0]; }
    const ACell& back() const { return data()[size_ - 1]; }

    // The cell goes in before pos; the cells of this row may move.
    ACell* insert(ACell* pos, const ACell& cell);
    void push_back(const ACell& cell) { insert(end(), cell); }
    // The n cells, bit for bit, after the last: a row being loaded gets its
    // block once instead of growing cell by cell.
    void append(const ACell* cells, std::size_t n);
    // The cells in [from, to) leave the array as they are (not freed).
    ACell* erase(ACell* from, ACell* to);
    ACell* erase(ACell* at) { return erase(at, at + 1); }
    // Keeps the first n cells; the rest leave as they are.
    void resize(std::size_t n);
    void clear() { resize(0); }
    // Loading knows the count ahead; room is made as the cells come.
    void reserve(std::size_t) {}

    // The size class of n cells: the power of two of the room they take.
    static int classOf(std::size_t n) { return n <= 1 ? 0 : std::bit_width(n - 1); }

private:
    void release();
    // Moves the first `keep` cells into a block for n cells (none for 0).
    void moveTo(std::size_t n, std::size_t keep);

    std::uint32_t size_ = 0;
    std::uint32_t block_ = 0;  // within the class of size_; none at size 0
};

static_assert(sizeof(CellArray) == 8, "a row header is 12 bytes");

}  // namespace vorn
