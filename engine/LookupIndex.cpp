#include "engine/ACell.h"
#include "engine/CellWalk.h"
#include "engine/Cells.h"
#include "engine/RangeCaches.h"
#include "engine/SettledCell.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Tables this short are scanned: sorting them costs more than it saves.
constexpr std::uint64_t kShortestIndexedTable = 16;
// Tables looked up are remembered with the time of their last look-up; past
// this many the memory starts afresh.
constexpr std::size_t kMaxAsked = 1024;

std::optional<std::uint32_t> later(std::optional<std::uint32_t> a, std::optional<std::uint32_t> b) {
    if (!a) return b;
    if (!b) return a;
    return std::max(*a, *b);
}

// The index of the table's first line, or null when a cell of it is not
// settled (its read would evaluate or follow a reference).
std::unique_ptr<LookupIndex> buildIndex(Cells& store, bool across, std::uint32_t line, std::uint32_t from,
                                        std::uint32_t to) {
    auto index = std::make_unique<LookupIndex>();
    CellWalk walk;
    if (across)
        store.walkRange(makeAddress(line, from), makeAddress(line, to), 0, walk);
    else
        store.walkRange(makeAddress(from, line), makeAddress(to, line), 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        if (!isSettled(*cell)) return nullptr;
        const std::uint32_t at = across ? colOfAddress(cell->address) : rowOfAddress(cell->address);
        if (cell->getValueType() == kValueNumber)
            index->numbers.emplace_back(cell->valueNumber(), at);
        else
            index->lastNotNumber = at;
        if (cell->getValueType() == kValueString)
            index->texts.emplace_back(cell->getValueString() ? cell->getValueString() : "", at);
        else
            index->lastNotText = at;
    }
    // The walk gave the lines in order, so a stable sort leaves equal keys
    // with the first line first; 0 and -0 are equal, as the scan finds them.
    std::stable_sort(index->numbers.begin(), index->numbers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(index->texts.begin(), index->texts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index->numbersLastLine.reserve(index->numbers.size());
    std::uint32_t greatest = 0;
    for (const auto& entry : index->numbers) {
        greatest = std::max(greatest, entry.second);
        index->numbersLastLine.push_back(greatest);
    }
    index->builtAt = store.columnStamps().now();
    return index;
}

}  // namespace

// Without an equal number the scan settles on the last line that holds a
// smaller number or no number at all.
std::optional<std::uint32_t> LookupIndex::findNumber(double key) const {
    if (std::isnan(key)) return lastNotNumber;
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), key,
                                     [](const auto& entry, double k) { return entry.first < k; });
    if (at != numbers.end() && at->first == key) return at->second;
    const auto below = static_cast<std::size_t>(at - numbers.begin());
    return later(below ? std::optional<std::uint32_t>(numbersLastLine[below - 1]) : std::nullopt, lastNotNumber);
}

std::optional<std::uint32_t> LookupIndex::findText(const char* key) const {
    const std::string k = key ? key : "";
    const auto at = std::lower_bound(texts.begin(), texts.end(), k,
                                     [](const auto& entry, const std::string& s) { return entry.first < s; });
    if (at != texts.end() && at->first == k) return at->second;
    return lastNotText;
}

const LookupIndex* RangeCaches::indexFor(Cells& store, bool across, std::uint32_t line, std::uint32_t from,
                                         std::uint32_t to) {
    if (to < from || std::uint64_t{to} - from + 1 < kShortestIndexedTable) return nullptr;
    const IndexKey key{across, line, from, to};
    const std::uint64_t latest = across ? store.columnStamps().latest(from, to) : store.columnStamps().latest(line, line);
    const auto found = indexes_.find(key);
    if (found != indexes_.end() && found->second && latest <= found->second->builtAt) return found->second.get();
    // A table is scanned when it is looked up for the first time, or for the
    // first time since it changed: one that changes between every two
    // look-ups would be sorted for nothing.
    const auto asked = askedAt_.find(key);
    if (asked == askedAt_.end() || latest > asked->second) {
        if (asked == askedAt_.end() && askedAt_.size() >= kMaxAsked) askedAt_.clear();
        askedAt_[key] = store.columnStamps().now();
        return nullptr;
    }
    std::unique_ptr<LookupIndex> built = buildIndex(store, across, line, from, to);
    if (!built) return nullptr;
    if (found == indexes_.end() && indexes_.size() >= kMaxIndexes) indexes_.clear();
    LookupIndex* index = built.get();
    indexes_[key] = std::move(built);
    return index;
}

}  // namespace vorn
