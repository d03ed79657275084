#pragma once
// What a store keeps of its columns so that ranges over one column are read
// without visiting every cell record: the column's values in one block
// (ColumnBlock), running figures of growing ranges over it, and sorted
// indexes of lookup tables (LookupIndex). Each is checked against the
// store's column stamps (engine/ColumnStamps.h) before use and built again
// when a stamp moved.
//
// Only what a read can take as it stands is kept: a formula not yet
// evaluated, one being evaluated, or a cell whose value is a reference is
// "unsettled", and a range holding one is walked cell by cell, so it is
// evaluated exactly as the walk evaluates it.
//
// Spread over:
//   ColumnBlock.cpp  the block and its figures, and the caches' set-up
//   LookupIndex.cpp  the lookup index

#include "engine/CellAddress.h"
#include "formula/RunningStats.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorn {

class Cells;

// How a settled cell reads, for the aggregates.
enum class BlockKind : std::uint8_t { Number, Text, Other };

// The existing cells of one column from row 0 to coveredTo, in row order.
struct ColumnBlock {
    static constexpr std::size_t kChunk = 64;

    std::uint64_t builtAt = 0;
    std::uint32_t column = 0;
    std::int64_t coveredTo = -1;  // last row read; -1 none
    std::vector<std::uint32_t> rows;
    std::vector<double> numbers;  // the number, 0 for anything else
    std::vector<BlockKind> kinds;
    std::vector<std::uint32_t> unsettled;  // entry positions, ascending
    std::vector<std::uint32_t> errorAt;    // entry positions, ascending
    std::vector<int> errorCodes;           // beside errorAt

    // The aggregates' running figures from one start entry, every kChunk
    // entries: entry k holds the figures of start .. start + (k + 1) *
    // kChunk - 1, taken in order from fresh ones, so going on from one gives
    // what the whole pass gives, to the bit.
    struct Run {
        std::size_t start = 0;
        bool textsCount = false;
        bool keepSpread = false;
        std::uint64_t lastUse = 0;
        std::vector<RunningStats> chunks;
    };
    std::vector<Run> runs;
    std::uint64_t uses = 0;

    bool counts(std::size_t i, bool textsCount) const {
        return kinds[i] == BlockKind::Number || (textsCount && kinds[i] == BlockKind::Text);
    }
    // Entry positions of the rows first..last: [begin, end).
    std::pair<std::size_t, std::size_t> span(std::uint32_t first, std::uint32_t last) const;
    // Reads the cell of the row again after it alone changed; false when
    // the block must be read anew (the cell is not one the block holds).
    bool reread(Cells& store, std::uint32_t row);
    bool hasUnsettled(std::size_t begin, std::size_t end) const;
    // The code of the first error among the entries, 0 when none.
    int firstError(std::size_t begin, std::size_t end) const;
    // The figures of the entries [begin, end) from fresh ones, reusing the
    // run from begin (made when missing).
    RunningStats figures(std::size_t begin, std::size_t end, bool textsCount, bool keepSpread);
};

// The first line of a lookup table (the first column down, or the first
// row across) sorted, for the lookups' scan: the answer of a scan that
// stops on an equal value or else settles on the last candidate before it.
struct LookupIndex {
    std::uint64_t builtAt = 0;
    std::vector<std::pair<double, std::uint32_t>> numbers;  // by number, then line
    std::vector<std::uint32_t> numbersLastLine;             // greatest line of numbers[0..i]
    std::vector<std::pair<std::string, std::uint32_t>> texts;  // by bytes, then line
    std::optional<std::uint32_t> lastNotNumber;
    std::optional<std::uint32_t> lastNotText;

    std::optional<std::uint32_t> findNumber(double key) const;
    std::optional<std::uint32_t> findText(const char* key) const;
};

class RangeCaches {
public:
    // The block of the column covering the rows first..last, when reading
    // them from it costs no more than a walk; null otherwise.
    ColumnBlock* blockFor(Cells& store, std::uint32_t column, std::uint32_t first, std::uint32_t last);
    // The index of the table's first line (across: row `line`, columns
    // from..to; down: column `line`, rows from..to), when it is settled and
    // has been asked for before; null otherwise.
    const LookupIndex* indexFor(Cells& store, bool across, std::uint32_t line, std::uint32_t from, std::uint32_t to);

private:
    static constexpr std::size_t kMaxIndexes = 32;
    using IndexKey = std::tuple<bool, std::uint32_t, std::uint32_t, std::uint32_t>;

    std::map<std::uint32_t, std::unique_ptr<ColumnBlock>> blocks_;
    std::map<IndexKey, std::unique_ptr<LookupIndex>> indexes_;
    std::map<IndexKey, std::uint64_t> askedAt_;
};

struct RangeCachesDeleter {
    void operator()(RangeCaches* caches) const;
};

}  // namespace vorn
