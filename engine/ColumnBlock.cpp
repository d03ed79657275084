/*
 * Keeps a column's cells as flat arrays in row order, so that aggregates over long ranges need not
 * walk the cells each time. RangeCaches::blockFor comes first: it checks the column's stamps, then
 * reuses, patches, extends or rebuilds the block, or returns null where reading would cost too
 * much. ColumnBlock::span then turns rows into entry positions, which hasUnsettled, firstError and
 * figures take. The arrays rows, numbers and kinds run in parallel, while unsettled and errorAt
 * are sorted lists of positions in them, so a change to one entry has to keep all of them in step.
 */
#include "engine/ACell.h"
#include "engine/CellWalk.h"
#include "engine/Cells.h"
#include "engine/RangeCaches.h"
#include "engine/SettledCell.h"

#include <algorithm>

namespace vorn {

namespace {

// Ranges shorter than this are walked: the walk costs less than a look-up.
constexpr std::uint64_t kShortestBlockRange = 16;
// Below this many entries the figures are added up at once, without a run.
constexpr std::size_t kShortestRun = 256;
// Running figures kept for one block; a ninth run pushes out the one used longest ago.
constexpr std::size_t kMaxRuns = 8;

// Whether reading rows 0..last costs at most a few times the walk of the
// span of rows asked for.
bool worthReading(std::uint64_t rows, std::uint64_t span) { return rows <= 4 * span + 64; }

// How the cell reads for the aggregates.
struct Reading {
    // These defaults also stand for a value that is neither number, text nor error: it keeps its
    // entry but adds nothing to the figures.
    BlockKind kind = BlockKind::Other;
    double number = 0.0;
    bool settled = true;
    int error = 0;
};

// An unsettled cell returns before its value is looked at, so its entry says nothing about the
// value and hasUnsettled has to be asked before the figures are relied on. Text keeps the number
// 0.0, which is what it adds when texts count.
Reading readingOf(const ACell& cell) {
    Reading r;
    if (!isSettled(cell)) {
        r.settled = false;
        return r;
    }
    switch (cell.getValueType()) {
    case kValueNumber:
        r.kind = BlockKind::Number;
        r.number = cell.valueNumber();
        break;
    case kValueString: r.kind = BlockKind::Text; break;
    case kValueError: r.error = cell.valueError(); break;
    default: break;
    }
    return r;
}

// Reads only the rows after coveredTo and appends them at the end. The binary searches elsewhere
// depend on rows staying in ascending order, and the two position lists ascend because at only
// grows.
void appendCells(Cells& store, ColumnBlock& block, std::uint32_t last) {
    const auto from = static_cast<std::uint32_t>(block.coveredTo + 1);
    CellWalk walk;
    store.walkRange(makeAddress(from, block.column), makeAddress(last, block.column), 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const auto at = static_cast<std::uint32_t>(block.rows.size());
        const Reading r = readingOf(*cell);
        block.rows.push_back(rowOfAddress(cell->address));
        block.numbers.push_back(r.number);
        block.kinds.push_back(r.kind);
        if (!r.settled) block.unsettled.push_back(at);
        if (r.error) {
            block.errorAt.push_back(at);
            block.errorCodes.push_back(r.error);
        }
    }
    // Set to last even where the final rows hold no cells, so that empty rows are not walked
    // again.
    block.coveredTo = last;
}

// Entry `at` of a sorted list of entry positions, with a code beside each
// when codes is given: taken out, then put back when wanted.
void placeEntry(std::vector<std::uint32_t>& list, std::vector<int>* codes, std::uint32_t at, bool wanted, int code) {
    // The offset is taken before the list changes, since erase and insert invalidate the iterator,
    // and codes must change at the same place as list.
    const auto found = std::lower_bound(list.begin(), list.end(), at);
    const auto offset = found - list.begin();
    const bool present = found != list.end() && *found == at;
    if (present && wanted) {
        if (codes) (*codes)[static_cast<std::size_t>(offset)] = code;
    } else if (present) {
        list.erase(found);
        if (codes) codes->erase(codes->begin() + offset);
    } else if (wanted) {
        list.insert(found, at);
        if (codes) codes->insert(codes->begin() + offset, code);
    }
}

}  // namespace

// Gives a half-open pair of entry positions, not rows: with rows 2, 5, 9, asking for 3..9 gives
// {1, 3}. Both are equal when no entry lies in the range.
std::pair<std::size_t, std::size_t> ColumnBlock::span(std::uint32_t first, std::uint32_t last) const {
    const auto begin = std::lower_bound(rows.begin(), rows.end(), first);
    const auto end = std::upper_bound(begin, rows.end(), last);
    return {static_cast<std::size_t>(begin - rows.begin()), static_cast<std::size_t>(end - rows.begin())};
}

bool ColumnBlock::hasUnsettled(std::size_t begin, std::size_t end) const {
    const auto at = std::lower_bound(unsettled.begin(), unsettled.end(), static_cast<std::uint32_t>(begin));
    return at != unsettled.end() && *at < end;
}

// Gives the code of the topmost error among the entries, or 0 if there is none; errorCodes shares
// its index with errorAt.
int ColumnBlock::firstError(std::size_t begin, std::size_t end) const {
    const auto at = std::lower_bound(errorAt.begin(), errorAt.end(), static_cast<std::uint32_t>(begin));
    if (at == errorAt.end() || *at >= end) return 0;
    return errorCodes[static_cast<std::size_t>(at - errorAt.begin())];
}

// Long ranges are answered from a run: chunks[k] holds the figures of all entries from the run's
// start through chunk k, not of that chunk alone. Were kChunk 100, a range of 350 entries would
// take chunks[2] and add the last 50 one by one. Ranges with the same begin and flags share a run,
// so a longer one adds only the chunks still lacking.
RunningStats ColumnBlock::figures(std::size_t begin, std::size_t end, bool textsCount, bool keepSpread) {
    RunningStats f;
    f.keepSpread = keepSpread;
    const auto addFrom = [&](std::size_t from) {
        for (std::size_t i = from; i < end; ++i)
            if (counts(i, textsCount)) f.add(numbers[i]);
    };
    if (end - begin < kShortestRun) {
        addFrom(begin);
        return f;
    }
    auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
        return r.start == begin && r.textsCount == textsCount && r.keepSpread == keepSpread;
    });
    if (run == runs.end()) {
        if (runs.size() >= kMaxRuns)
            runs.erase(std::min_element(runs.begin(), runs.end(),
                                        [](const Run& a, const Run& b) { return a.lastUse < b.lastUse; }));
        runs.push_back(Run{begin, textsCount, keepSpread, 0, {}});
        run = std::prev(runs.end());
    }
    run->lastUse = ++uses;
    const std::size_t whole = (end - begin) / kChunk;
    run->chunks.reserve(whole);
    // Carries on from the last stored total; a new run starts from f, which already has keepSpread
    // set.
    RunningStats next = run->chunks.empty() ? f : run->chunks.back();
    while (run->chunks.size() < whole) {
        const std::size_t from = begin + run->chunks.size() * kChunk;
        if (keepSpread) {
            for (std::size_t i = from; i < from + kChunk; ++i)
                if (counts(i, textsCount)) next.add(numbers[i]);
        } else {
            // RunningStats::add without the spread, on locals the compiler
            // keeps in registers.
            const double* x = numbers.data();
            const BlockKind* kind = kinds.data();
            long long count = next.count;
            double sum = next.sum, product = next.product, least = next.minimum, greatest = next.maximum;
            for (std::size_t i = from; i < from + kChunk; ++i) {
                // This test has to agree with counts(), and the sums below with RunningStats::add,
                // because the entries after the last whole chunk go through those.
                if (kind[i] != BlockKind::Number && !(textsCount && kind[i] == BlockKind::Text)) continue;
                const double v = x[i];
                ++count;
                sum += v;
                product *= v;
                // The first counted value sets both least and greatest, whatever they held before.
                if (count == 1 || v < least) least = v;
                if (count == 1 || v > greatest) greatest = v;
            }
            next.count = count;
            next.sum = sum;
            next.product = product;
            next.minimum = least;
            next.maximum = greatest;
        }
        run->chunks.push_back(next);
    }
    // Indexed by whole rather than taken from the back, as an earlier, longer range may have left
    // more chunks than this one covers. With no whole chunk, f is still empty and the tail adds
    // everything.
    if (whole) f = run->chunks[whole - 1];
    addFrom(begin + whole * kChunk);
    return f;
}

// Patches the one changed row and tells whether the block can still be used. A row past coveredTo
// has not been read yet, so nothing is stale. A covered row without an entry, or whose cell is
// gone, returns false: an entry would have to be added or removed, shifting the positions after
// it, and blockFor builds the block anew instead.
bool ColumnBlock::reread(Cells& store, std::uint32_t row) {
    if (static_cast<std::int64_t>(row) > coveredTo) return true;
    const auto found = std::lower_bound(rows.begin(), rows.end(), row);
    if (found == rows.end() || *found != row) return false;
    const ACell* cell = store.findCell(makeAddress(row, column));
    if (!cell) return false;
    const auto at = static_cast<std::uint32_t>(found - rows.begin());
    const Reading r = readingOf(*cell);
    numbers[at] = r.number;
    kinds[at] = r.kind;
    placeEntry(unsettled, nullptr, at, !r.settled, 0);
    placeEntry(errorAt, &errorCodes, at, r.error != 0, r.error);
    // Running figures past the entry no longer hold.
    for (Run& run : runs)
        if (run.start <= at) run.chunks.resize(std::min(run.chunks.size(), (at - run.start) / kChunk));
    return true;
}

// Null tells the caller to walk the cells itself. The block stays owned by blocks_, and a later
// call for the same column may replace it, so the pointer should not be kept.
ColumnBlock* RangeCaches::blockFor(Cells& store, std::uint32_t column, std::uint32_t first, std::uint32_t last) {
    const std::uint64_t span = std::uint64_t{last} - first + 1;
    if (last < first || span < kShortestBlockRange) return nullptr;
    std::unique_ptr<ColumnBlock>& slot = blocks_[column];
    // Sound while no stamp of the column is later than builtAt; if just one row has changed since,
    // reread may save the block.
    bool sound = slot && store.columnStamps().latest(column, column) <= slot->builtAt;
    std::uint32_t changedRow = 0;
    if (slot && !sound && store.columnStamps().onlyRowChangedSince(column, slot->builtAt, &changedRow))
        sound = slot->reread(store, changedRow);
    if (!sound) {
        // A new block has to read from row 0. For rows 900..999 the span is 100 and the limit 4 *
        // 100 + 64 = 464, so reading 1000 rows is refused.
        if (!worthReading(std::uint64_t{last} + 1, span)) return nullptr;
        slot = std::make_unique<ColumnBlock>();
        slot->column = column;
    }
    ColumnBlock& block = *slot;
    if (block.coveredTo < static_cast<std::int64_t>(last)) {
        // Only the rows still unread count here: a block covering up to row 999 needs 100 more to
        // answer 0..1099, well within the limit.
        if (!worthReading(static_cast<std::uint64_t>(static_cast<std::int64_t>(last) - block.coveredTo), span))
            return nullptr;
        appendCells(store, block, last);
    }
    // Stamped only once the block is patched and extended; an earlier return leaves the old stamp,
    // so the next call checks the same changes again.
    block.builtAt = store.columnStamps().now();
    return &block;
}

// Defined here, where RangeCaches is a complete type, as delete needs that to run its destructor.
void RangeCachesDeleter::operator()(RangeCaches* caches) const { delete caches; }

}  // namespace vorn
