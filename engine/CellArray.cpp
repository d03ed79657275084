#include "engine/CellArray.h"

#include <algorithm>
#include <new>
#include <vector>

namespace vorn {

namespace cellpool {

namespace {

// Blocks of up to 2048 cells are cut from slabs of 64 KiB, one size class
// to a slab; a larger block is a slab of its own. A freed block keeps the
// number of the next free one of its class in its first bytes; a new slab
// is handed out front to back, so taking it touches no more of it than is
// used. A class whose blocks are all free gives its slabs back at once, but
// for one small slab it keeps: a row that grows cell by cell empties its
// previous class at every step, and fetching and freeing a slab each time
// made entry several times slower. Otherwise, once most of its free blocks
// lie in slabs with none in use, those slabs go back, so a closed sheet
// returns its room.
constexpr std::uint32_t kNoBlock = 0xffffffffu;

struct Class {
    std::vector<ACell*> slabs;           // null: given back, its number free
    std::vector<std::uint32_t> used;     // blocks in use, by slab
    std::vector<std::uint32_t> freeSlabs;  // numbers of slabs given back
    std::uint32_t firstFree = kNoBlock;
    std::uint32_t freshNext = 0, freshEnd = 0;  // the untouched rest of the newest slab
    std::size_t freeCount = 0;
    std::size_t usedCount = 0;
    std::size_t sweepAt = 0;  // free blocks that call for the next sweep
};

// Never destroyed: a store that outlives the end of main (a static one)
// still names its blocks, and the slab a class keeps stays reachable.
union ClassTable {
    Class at[kClasses];
    ClassTable() : at() {}
    ~ClassTable() {}
};
ClassTable table;
Class (&classes)[kClasses] = table.at;

}  // namespace

ACell* const* slabTables[kClasses] = {};

namespace {

int perSlabShift(int c) { return c <= kSlabShift ? kSlabShift - c : 0; }
std::size_t slabCells(int c) { return std::size_t{1} << (c <= kSlabShift ? kSlabShift : c); }

std::uint32_t& nextFreeOf(int c, std::uint32_t index) {
    return *reinterpret_cast<std::uint32_t*>(blockAt(c, index));
}

void dropAll(Class& k) {
    for (ACell* slab : k.slabs) ::operator delete(slab);
    k = Class{};
    slabTables[&k - classes] = nullptr;
}

// Every block of the class is free: slab `keep` stays, whole and untouched,
// the rest go back.
void dropAllBut(int c, std::uint32_t keep) {
    Class& k = classes[c];
    ACell* kept = k.slabs[keep];
    k.slabs[keep] = nullptr;
    dropAll(k);
    k.slabs.push_back(kept);
    k.used.push_back(0);
    slabTables[c] = k.slabs.data();
    k.freshNext = 0;
    k.freshEnd = 1u << perSlabShift(c);
}

// Gives back the slabs of the class with no block in use.
void sweep(int c) {
    Class& k = classes[c];
    const int shift = perSlabShift(c);
    std::uint32_t kept = kNoBlock;
    std::size_t keptCount = 0;
    for (std::uint32_t at = k.firstFree; at != kNoBlock;) {
        const std::uint32_t next = nextFreeOf(c, at);
        if (k.used[at >> shift] != 0) {
            nextFreeOf(c, at) = kept;
            kept = at;
            ++keptCount;
        }
        at = next;
    }
    for (std::uint32_t s = 0; s < k.slabs.size(); ++s) {
        if (k.slabs[s] && k.used[s] == 0) {
            ::operator delete(k.slabs[s]);
            k.slabs[s] = nullptr;
            k.freeSlabs.push_back(s);
            if (k.freshNext < k.freshEnd && (k.freshNext >> shift) == s) k.freshNext = k.freshEnd = 0;
        }
    }
    k.firstFree = kept;
    k.freeCount = keptCount;
    // Free blocks left in slabs still in use are swept again only once as
    // many more have come, so a sheet freed row by row sweeps a few times.
    k.sweepAt = 2 * keptCount;
}

}  // namespace

std::uint32_t take(int c) {
    Class& k = classes[c];
    const int shift = perSlabShift(c);
    std::uint32_t index;
    if (k.firstFree != kNoBlock) {
        index = k.firstFree;
        k.firstFree = nextFreeOf(c, index);
        --k.freeCount;
    } else {
        if (k.freshNext >= k.freshEnd) {
            std::uint32_t s;
            if (!k.freeSlabs.empty()) {
                s = k.freeSlabs.back();
                k.slabs[s] = static_cast<ACell*>(::operator new(slabCells(c) * sizeof(ACell)));
                k.freeSlabs.pop_back();
            } else {
                s = static_cast<std::uint32_t>(k.slabs.size());
                if ((std::uint64_t{s} << shift) >= kNoBlock) throw std::bad_alloc();
                k.slabs.push_back(static_cast<ACell*>(::operator new(slabCells(c) * sizeof(ACell))));
                slabTables[c] = k.slabs.data();
                k.used.push_back(0);
            }
            k.freshNext = s << shift;
            k.freshEnd = k.freshNext + (1u << shift);
        }
        index = k.freshNext++;
    }
    ++k.usedCount;
    ++k.used[index >> shift];
    return index;
}

void give(int c, std::uint32_t index) {
    Class& k = classes[c];
    const int shift = perSlabShift(c);
    --k.usedCount;
    --k.used[index >> shift];
    if (k.usedCount == 0) return c <= kSlabShift ? dropAllBut(c, index >> shift) : dropAll(k);
    nextFreeOf(c, index) = k.firstFree;
    k.firstFree = index;
    ++k.freeCount;
    if (k.freeCount >= 2 * k.usedCount && k.freeCount >= (std::size_t{4} << shift) && k.freeCount >= k.sweepAt)
        sweep(c);
}

}  // namespace cellpool

void CellArray::release() {
    if (size_ != 0) cellpool::give(classOf(size_), block_);
    size_ = 0;
}

void CellArray::moveTo(std::size_t n, std::size_t keep) {
    const int from = size_ ? classOf(size_) : -1;
    const int to = n ? classOf(n) : -1;
    if (from == to) return;
    std::uint32_t fresh = 0;
    if (to >= 0) {
        fresh = cellpool::take(to);
        if (from >= 0 && keep)
            std::memcpy(static_cast<void*>(cellpool::blockAt(to, fresh)), cellpool::blockAt(from, block_),
                        keep * sizeof(ACell));
    }
    if (from >= 0) cellpool::give(from, block_);
    block_ = fresh;
}

ACell* CellArray::insert(ACell* pos, const ACell& cell) {
    const std::size_t at = static_cast<std::size_t>(pos - data());
    const ACell copy = cell;  // the cell may lie in this very array
    moveTo(size_ + 1, size_);
    ++size_;
    ACell* cells = data();
    std::memmove(static_cast<void*>(cells + at + 1), cells + at, (size_ - 1 - at) * sizeof(ACell));
    std::memcpy(static_cast<void*>(cells + at), &copy, sizeof(ACell));
    return cells + at;
}

void CellArray::append(const ACell* cells, std::size_t n) {
    if (n == 0) return;
    moveTo(size_ + n, size_);
    const std::size_t at = size_;
    size_ = static_cast<std::uint32_t>(size_ + n);
    std::memcpy(static_cast<void*>(data() + at), cells, n * sizeof(ACell));
}

ACell* CellArray::erase(ACell* from, ACell* to) {
    ACell* cells = data();
    const std::size_t first = static_cast<std::size_t>(from - cells);
    const std::size_t last = static_cast<std::size_t>(to - cells);
    if (first == last) return from;
    std::memmove(static_cast<void*>(cells + first), cells + last, (size_ - last) * sizeof(ACell));
    const std::size_t kept = size_ - (last - first);
    // The block follows the size down, so an emptied row holds no room.
    moveTo(kept, kept);
    size_ = static_cast<std::uint32_t>(kept);
    return data() + first;
}

void CellArray::resize(std::size_t n) {
    if (n >= size_) return;
    erase(data() + n, end());
}

}  // namespace vorn
