/*
 * Keeps the rows or columns that differ from the default size as runs sorted by number, and
 * answers size and position questions from them. Changes edit the run vector and mark the layout
 * stale; lookups that need positions call layout() first, which refreshes the starts and the
 * extents of hidden blocks. Lookups by number alone bisect the runs directly and work on a stale
 * table too. Two kinds of walk step through sizes without touching positions: one held in the
 * table and begun by startOf, the other held in a separate SizeWalk.
 */
#include "engine/Size.h"

#include "engine/CellAddress.h"
#include "engine/GlobalFormat.h"

#include <algorithm>
#include <climits>

namespace vorn {

namespace {

// Handed out by address or reference in place of a missing run, so callers test its number of -1
// rather than a null pointer.
const Run kSentinel{};

// Stands in until a table has been given a sheet; it is built on first use and then shared by
// every such table.
const GlobalFormat& fallbackSheet() {
    static const GlobalFormat sheet = [] {
        GlobalFormat g;
        g.init();
        return g;
    }();
    return sheet;
}

bool isValidNumber(std::int64_t n) { return n >= 0 && n <= maxCoord; }

int clampToInt(std::int64_t n) {
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

}  // namespace

// The sheet pointer is kept and read at each lookup, so the sheet has to outlive the table's use.
// An axis other than kColumnAxis counts as rows.
void Size::init(GlobalFormat* sheet, int axis) {
    sheet_ = sheet;
    axis_ = axis == kColumnAxis ? kColumnAxis : kRowAxis;
    zone_ = defaultZone();
    free();
}

// The sheet and the axis stay, so the table can be filled again without another init.
void Size::free() {
    runs_.clear();
    runs_.shrink_to_fit();
    hiddenFirst_.clear();
    hiddenLast_.clear();
    capacity_ = kInitialCapacity;
    walkNum_ = 0;
    cursor_ = 0;
    stale_ = true;
}

void Size::clearRun(Run* run) {
    if (run) *run = Run{};
}

const GlobalFormat& Size::sheet() const { return sheet_ ? *sheet_ : fallbackSheet(); }

int Size::defaultSize() const {
    const GlobalFormat& g = sheet();
    return axis_ == kRowAxis ? g.defaultRowHeight() : g.defaultColumnWidth();
}

int Size::numberCount() const {
    const GlobalFormat& g = sheet();
    return axis_ == kRowAxis ? g.numRows : g.numCols;
}

// Hiding wins over the stored size but does not erase it, so a run of size 50 measures 0 while
// hidden and 50 once shown again.
int Size::runSize(const Run& run, int d) const {
    if (run.isHidden()) return 0;
    return run.size == -1 ? d : run.size;
}

int Size::runSize(const Run& run) const { return runSize(run, defaultSize()); }

// Starts follow from the sizes alone: every gap between two runs is filled
// with default-sized numbers.
void Size::layout() const {
    const int d = defaultSize();
    // The default is compared on each call because the sheet can change it without telling the
    // table.
    if (!stale_ && layoutDefault_ == d) return;
    std::int64_t previousEnd = 0;
    std::int64_t previousNumber = -1;
    for (Run& run : runs_) {
        // With default 20, a run for number 2 of size 50 and a run for number 5, the first starts
        // at 20 * 2 = 40 and ends at 90; numbers 3 and 4 fill the gap, so the second starts at 90
        // + 20 * 2 = 130. Beginning at previousNumber -1 makes number 0 start at 0.
        run.start = previousEnd + static_cast<std::int64_t>(d) * (run.number - 1 - previousNumber);
        previousEnd = run.start + runSize(run, d);
        previousNumber = run.number;
    }
    const int n = count();
    hiddenFirst_.assign(static_cast<std::size_t>(n), -1);
    hiddenLast_.assign(static_cast<std::size_t>(n), -1);
    // The first index spreads forward through a hidden block and the last index spreads backward
    // in the next loop. Neighbouring runs join only when their numbers are consecutive, since a
    // gap between them holds visible numbers.
    for (int i = 0; i < n; ++i) {
        if (!runs_[i].isHidden()) continue;
        const bool joinsPrevious = i > 0 && runs_[i - 1].isHidden() && runs_[i - 1].number == runs_[i].number - 1;
        hiddenFirst_[i] = joinsPrevious ? hiddenFirst_[i - 1] : i;
    }
    for (int i = n - 1; i >= 0; --i) {
        if (!runs_[i].isHidden()) continue;
        const bool joinsNext = i + 1 < n && runs_[i + 1].isHidden() && runs_[i + 1].number == runs_[i].number + 1;
        hiddenLast_[i] = joinsNext ? hiddenLast_[i + 1] : i;
    }
    layoutDefault_ = d;
    stale_ = false;
}

void Size::recalcStarts() {
    stale_ = true;
    layout();
}

void Size::setDefault() { recalcStarts(); }

const Run& Size::runAt(int i) const {
    layout();
    if (i < 0 || i >= count()) return kSentinel;
    return runs_[i];
}

int Size::indexOfNum(int n) const {
    const auto it = std::lower_bound(runs_.begin(), runs_.end(), n,
                                     [](const Run& run, int number) { return run.number < number; });
    return static_cast<int>(it - runs_.begin());
}

// Ends (start + size) never decrease along the runs, so the first run that
// reaches x is found by bisection.
int Size::indexOfCoord(std::int64_t x) const {
    layout();
    const int d = defaultSize();
    const auto it = std::lower_bound(runs_.begin(), runs_.end(), x, [this, d](const Run& run, std::int64_t at) {
        return run.start + runSize(run, d) < at;
    });
    return static_cast<int>(it - runs_.begin());
}

// The pointer leads into the run vector, so it holds only until a run is inserted or removed.
const Run* Size::findNum(int n) const {
    layout();
    const int i = indexOfNum(n);
    return i < count() ? &runs_[i] : &kSentinel;
}

const Run* Size::findCoord(std::int64_t x) const {
    const int i = indexOfCoord(x);
    return i < count() ? &runs_[i] : &kSentinel;
}

void Size::startAndSize(int n, std::int64_t& start, int& size) const {
    layout();
    const std::int64_t d = defaultSize();
    const int i = indexOfNum(n);
    if (i < count() && runs_[i].number == n) {
        start = runs_[i].start;
        size = runSize(runs_[i]);
    } else if (i == 0) {
        // d is 64-bit here, so the product is worked out in 64 bits.
        start = n * d;
        size = static_cast<int>(d);
    } else if (i < count()) {
        // Counts back from the next run over default-sized numbers: with runs 2 (40 to 90) and 5
        // (start 130) and default 20, number 4 starts at 130 - 20 * 1 = 110.
        start = runs_[i].start - d * (static_cast<std::int64_t>(runs_[i].number) - n);
        size = static_cast<int>(d);
    } else {
        const Run& last = runs_[i - 1];
        // Past the last run the count goes forward from its end: if run 5 spans 130 to 150, number
        // 7 starts at 150 + 20 * (7 - 5 - 1) = 170.
        start = last.start + runSize(last) + d * (static_cast<std::int64_t>(n) - last.number - 1);
        size = static_cast<int>(d);
    }
}

std::int64_t Size::startOf(int n) {
    std::int64_t start = 0;
    int size = 0;
    startAndSize(n, start, size);
    walkNum_ = n;
    cursor_ = indexOfNum(n);
    return start;
}

int Size::sizeOf(int n) const {
    const int i = indexOfNum(n);
    if (i < count() && runs_[i].number == n) return runSize(runs_[i]);
    return defaultSize();
}

int Size::thisSizePlus() {
    int brk = 0;
    return thisSizePlus(brk);
}

// The cursor only moves forward; runs it has passed after a change to the
// table are skipped rather than read for the wrong number.
int Size::thisSizePlus(int& brk) {
    const int n = count();
    if (cursor_ < 0) cursor_ = 0;
    while (cursor_ < n && runs_[cursor_].number < walkNum_) ++cursor_;
    int size;
    if (cursor_ < n && runs_[cursor_].number == walkNum_) {
        const Run& run = runs_[cursor_];
        size = runSize(run);
        brk = !run.isHidden() && run.isBroken() ? 1 : 0;
        ++cursor_;
    } else {
        size = defaultSize();
        brk = 0;
    }
    // Stays at INT_MAX instead of overflowing.
    if (walkNum_ < INT_MAX) ++walkNum_;
    return size;
}

SizeWalk Size::walkFrom(int n) const { return SizeWalk(*this, n); }

// The cursor is an index and not an iterator, so it survives a reallocation of the runs; each step
// checks it against the current count and number.
SizeWalk::SizeWalk(const Size& table, int n) : table_(&table), number_(n), cursor_(table.indexOfNum(n)) {}

int SizeWalk::thisSizePlus() {
    int brk = 0;
    return thisSizePlus(brk);
}

int SizeWalk::thisSizePlus(int& brk) {
    const std::vector<Run>& runs = table_->runs_;
    const int n = table_->count();
    if (cursor_ < 0) cursor_ = 0;
    while (cursor_ < n && runs[cursor_].number < number_) ++cursor_;
    int size;
    if (cursor_ < n && runs[cursor_].number == number_) {
        size = table_->runSize(runs[cursor_]);
        brk = !runs[cursor_].isHidden() && runs[cursor_].isBroken() ? 1 : 0;
        ++cursor_;
    } else {
        size = table_->defaultSize();
        brk = 0;
    }
    if (number_ < INT_MAX) ++number_;
    return size;
}

// The capacity is a number kept for the record, separate from the vector's own storage. It
// doubles, and stops at INT_MAX.
void Size::growCapacity() { capacity_ = capacity_ > INT_MAX / 2 ? INT_MAX : capacity_ * 2; }

void Size::insertRun(int index, int n) {
    // Keeps the capacity above the count, which readSizeRecord demands: with capacity 64, adding
    // the 64th run raises it to 128.
    if (count() + 1 >= capacity_) growCapacity();
    Run run;
    run.number = n;
    runs_.insert(runs_.begin() + index, run);
    changed();
}

void Size::removeRun(int index) {
    runs_.erase(runs_.begin() + index);
    changed();
}

void Size::setSizeOf(int n, int size) {
    if (!isValidNumber(n)) return;
    const int i = indexOfNum(n);
    // The new run goes in at i, so i names the run for n in both cases.
    if (i == count() || runs_[i].number != n) insertRun(i, n);
    runs_[i].size = size < -1 ? 0 : size;
    changed();
}

void Size::resetSizeOf(int n) {
    const int i = indexOfNum(n);
    if (i == count() || runs_[i].number != n) return;
    // A run that still carries a flag must stay, or the hiding or page break would be lost with
    // the size.
    if (runs_[i].hasNoFlags())
        removeRun(i);
    else
        runs_[i].size = -1;
    changed();
}

void Size::setFlag(int n, std::uint32_t flag, int on) {
    if (!isValidNumber(n)) return;
    int i = indexOfNum(n);
    const bool hasRun = i < count() && runs_[i].number == n;
    if (on) {
        if (!hasRun) insertRun(i, n);
        runs_[i].flags |= flag;
    } else {
        if (!hasRun) return;
        runs_[i].flags &= ~flag;
        // Once neither a size nor a flag is left, the run says no more than the default does.
        if (runs_[i].size == -1 && runs_[i].hasNoFlags()) removeRun(i);
    }
    changed();
}

void Size::hide(int n, int on) { setFlag(n, kRunHidden, on); }
void Size::setBreak(int n, int on) { setFlag(n, kRunPageBreak, on); }

int Size::isHidden(int n) const {
    const int i = indexOfNum(n);
    return i < count() && runs_[i].number == n && runs_[i].isHidden() ? 1 : 0;
}

int Size::isBroken(int n) const {
    const int i = indexOfNum(n);
    return i < count() && runs_[i].number == n && runs_[i].isBroken() ? 1 : 0;
}

// The number at x before clamping to the sheet.
std::int64_t Size::numAt(std::int64_t x) const {
    const int r = indexOfCoord(x);  // lays the runs out
    const std::int64_t d = defaultSize();
    std::int64_t n;
    // Ends are inclusive in the search, so a position on the border of two adjoining runs goes to
    // the earlier one, unless that search finds a still earlier run ending there.
    if (r < count() && runs_[r].start <= x) {
        n = runs_[r].number;
    } else if (r == 0) {
        n = x / d;
    } else {
        const Run& p = runs_[r - 1];
        // Counts whole default-sized numbers after the previous run: with default 20 and run 2
        // ending at 90, position 115 gives 25 / 20 = 1 and so number 1 + 1 + 2 = 4.
        const std::int64_t gaps = (x - (p.start + runSize(p))) / d;
        n = gaps > INT_MAX ? INT_MAX : std::min<std::int64_t>(gaps + 1 + p.number, INT_MAX);
    }
    if (n < INT_MIN) n = INT_MIN;

    // A hidden number gives the visible one before its block of hidden
    // numbers, or the one after it when the block reaches number 0.
    const int i = indexOfNum(static_cast<int>(n));
    if (i < count() && runs_[i].number == n && runs_[i].isHidden()) {
        // If 4, 5 and 6 are hidden, each of them gives 3; if 0, 1 and 2 are hidden, each gives 3
        // as well, through the other branch.
        const std::int64_t before = static_cast<std::int64_t>(runs_[hiddenFirst_[i]].number) - 1;
        n = before >= 0 ? before : static_cast<std::int64_t>(runs_[hiddenLast_[i]].number) + 1;
    }
    return n;
}

int Size::numOf(std::int64_t x) const {
    // The upper limit comes first and the lower one last, so a sheet count of 0 still yields 0 and
    // not -1.
    const std::int64_t n = std::min<std::int64_t>(numAt(x), static_cast<std::int64_t>(numberCount()) - 1);
    return clampToInt(std::max<std::int64_t>(n, 0));
}

int Size::numOfBorder(std::int64_t x) const {
    const std::int64_t n = std::min<std::int64_t>(numAt(x), numberCount());
    return clampToInt(std::max<std::int64_t>(n, 0));
}

// The destination is every number that receives a run: df..dl and, should
// the destination be given shorter than the source, wherever the source's
// runs land; nothing there survives but what is carried in, so the table
// never holds two runs for one number.
void Size::carryRange(int sf, int sl, int df, int dl, bool keepSource) {
    const std::int64_t shift = static_cast<std::int64_t>(df) - sf;
    const auto inSource = [&](std::int64_t n) { return n >= sf && n <= sl; };
    const auto inDestination = [&](std::int64_t n) {
        return (n >= df && n <= dl) || (sf <= sl && n >= sf + shift && n <= sl + shift);
    };

    std::vector<Run> kept;
    std::vector<Run> carried;
    kept.reserve(runs_.size());
    // Follows the count as if every copy were added beside the existing runs, so the capacity ends
    // above the final count even when some runs are dropped.
    int peak = count();
    for (const Run& run : runs_) {
        const bool source = inSource(run.number);
        if (source) {
            const std::int64_t moved = run.number + shift;
            // A run whose new number falls outside the valid range is not carried; in a move it is
            // lost, as the source is dropped too.
            if (isValidNumber(moved)) {
                Run copy = run;
                copy.number = static_cast<int>(moved);
                carried.push_back(copy);
                if (keepSource) {
                    if (peak + 1 >= capacity_) growCapacity();
                    ++peak;
                }
            }
            if (!keepSource) continue;
        }
        // Copies are taken from the old runs before anything is replaced, so ranges may overlap:
        // copying 2..4 to 3..5 keeps run 2, drops the old run 3 and carries both over as 3 and 4.
        if (!inDestination(run.number)) kept.push_back(run);
    }
    kept.insert(kept.end(), carried.begin(), carried.end());
    std::sort(kept.begin(), kept.end(), [](const Run& a, const Run& b) { return a.number < b.number; });
    runs_ = std::move(kept);
    changed();
    // Has to follow the replacement of the runs, since a hidden run may just have been carried to
    // number 0.
    hide(0, 0);
    recalcStarts();
}

void Size::moveRangeTo(int sf, int sl, int df, int dl) { carryRange(sf, sl, df, dl, false); }
void Size::copyRangeTo(int sf, int sl, int df, int dl) { carryRange(sf, sl, df, dl, true); }

}  // namespace vorn
