#pragma once
// Row heights (axis 0) or column widths (axis 1) of one sheet. Only the rows
// or columns that differ from the default are stored, as runs sorted by
// number; every other one has the sheet's default size. Positions are 64-bit
// points, so a sheet of maxCoord rows of any size never overflows.
//
// Starts of the runs are worked out again when they are next needed after a
// change (or after the default size changed), together with the extent of
// every block of consecutive hidden runs; lookups by number and by position
// are then binary searches, O(log runs).
//
// Spread over:
//   Size.cpp            the runs, their lookups and their changes
//   SizeRangeFlags.cpp  a flag cleared over a range of numbers
//   SizeRecord.cpp      the table's record in the file

#include "engine/Run.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/Zone.h"

#include <cstdint>
#include <vector>

namespace vorn {

struct GlobalFormat;
class SizeWalk;

inline constexpr int kRowAxis = 0;
inline constexpr int kColumnAxis = 1;

class Size {
public:
    static constexpr int kInitialCapacity = 64;

    // An empty table for an axis of the sheet whose defaults are sheet
    // (rows: hi and numRows; columns: wid and numCols).
    void init(GlobalFormat* sheet, int axis);
    // Drops every run (the table is empty again, with its initial capacity).
    void free();

    static void clearRun(Run* run);

    // The run with number n, else the first run with a greater number, else
    // the sentinel run (start, size and number -1).
    const Run* findNum(int n) const;
    // The first run whose span start..start + size holds x (both ends
    // included), else the first run after x, else the sentinel.
    const Run* findCoord(std::int64_t x) const;

    void startAndSize(int n, std::int64_t& start, int& size) const;
    // Also starts the table's own walk at n.
    std::int64_t startOf(int n);
    // 0 when hidden, the default without a run of its own.
    int sizeOf(int n) const;
    // One step of the walk begun by startOf: the size of the walk's number,
    // then on to the next number. brk is 1 when a page break comes before it
    // (0 when hidden).
    int thisSizePlus();
    int thisSizePlus(int& brk);
    // A walk with its own position, so that walks may nest.
    SizeWalk walkFrom(int n) const;

    // size -1 restores the default and keeps the run; sizes below -1 count
    // as 0. Numbers outside 0..maxCoord are ignored, here and by every
    // operation that makes a run.
    void setSizeOf(int n, int size);
    void resetSizeOf(int n);
    void hide(int n, int on);
    void setBreak(int n, int on);
    // The flag (kRunHidden, kRunPageBreak) off for every number first..last,
    // in one pass over the runs.
    void clearFlagInRange(int first, int last, std::uint32_t flag);
    int isHidden(int n) const;
    int isBroken(int n) const;

    // The row or column at a position, a hidden one giving the visible one
    // before it (or after it when all before are hidden). numOf gives at most
    // the last number of the sheet, numOfBorder the count itself.
    int numOf(std::int64_t x) const;
    int numOfBorder(std::int64_t x) const;

    void recalcStarts();
    void setDefault();

    // Carry the runs of numbers sf..sl over to df..dl: what was at the
    // destination goes, then number 0 is shown again.
    void moveRangeTo(int sf, int sl, int df, int dl);
    void copyRangeTo(int sf, int sl, int df, int dl);

    // "i" capacity, "i" axis, "i" count, then count + 1 runs (the sentinel
    // last), each "i" start, "i" size, "i" number, "I" flags. A start beyond
    // the int range is written as the largest int; reading works the starts
    // out again from the sizes.
    ByteBuffer writeSizeRecord() const;
    // A damaged record (wrong types or number of fields, a count below 0 or
    // above what a sheet can hold, a capacity not above the count, an axis
    // other than 0 and 1, numbers out of order or outside 0..maxCoord, a size
    // below -1, a wrong sentinel) raises ArchiveError and leaves the table
    // as it was.
    void readSizeRecord(const ByteBuffer& record);

    int count() const { return static_cast<int>(runs_.size()); }
    int capacity() const { return capacity_; }
    int axis() const { return axis_; }
    // Run i, 0 <= i <= count (the sentinel at count).
    const Run& runAt(int i) const;
    // The default size, never below 1.
    int defaultSize() const;
    // The sheet's number of rows or columns.
    int numberCount() const;

private:
    friend class SizeWalk;

    int indexOfNum(int n) const;
    int indexOfCoord(std::int64_t x) const;
    int runSize(const Run& run) const;
    int runSize(const Run& run, int d) const;
    void insertRun(int index, int n);
    void removeRun(int index);
    void growCapacity();
    void changed() { stale_ = true; }
    void layout() const;
    std::int64_t numAt(std::int64_t x) const;
    void setFlag(int n, std::uint32_t flag, int on);
    void carryRange(int sf, int sl, int df, int dl, bool keepSource);
    const GlobalFormat& sheet() const;

    int capacity_ = kInitialCapacity;
    int walkNum_ = 0;
    int axis_ = kRowAxis;
    mutable std::vector<Run> runs_;  // starts are refreshed by layout()
    int cursor_ = 0;                 // index of the walk's next run
    GlobalFormat* sheet_ = nullptr;
    Zone* zone_ = defaultZone();

    mutable bool stale_ = false;
    mutable int layoutDefault_ = 0;
    // For a hidden run, the indices of the first and the last run of the
    // block of hidden runs with consecutive numbers around it.
    mutable std::vector<int> hiddenFirst_;
    mutable std::vector<int> hiddenLast_;
};

// A walk over sizes from a number on, independent of the table's own walk.
// It must not outlive its table; after a change to the table it stays safe
// and goes on from the next run beyond its number.
class SizeWalk {
public:
    SizeWalk(const Size& table, int n);

    int number() const { return number_; }
    int thisSizePlus();
    int thisSizePlus(int& brk);

private:
    const Size* table_;
    int number_;
    int cursor_;
};

}  // namespace vorn
