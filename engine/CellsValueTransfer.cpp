// The plain value transfer out of and into ranges, and filling the cells
// beside keys found in a range. Ranges are walked by their existing cells,
// so whole rows and columns cost what their cells cost.
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/StringArrays.h"

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

// Copies a cell into a record and sets each field on every path, so a reused record keeps nothing
// of an earlier cell. An error gets the kind kCellValueOther with its code.
void fill(const ACell& cell, CellValueRecord& out) {
    out.row = static_cast<std::int32_t>(rowOfAddress(cell.address));
    out.column = static_cast<std::int32_t>(colOfAddress(cell.address));
    out.string.clear();
    out.number = 0.0;
    out.error = 0;
    if (cell.value().type == kValueString) {
        out.kind = kCellValueString;
        // A null string pointer must not reach std::string, so it reads as empty text.
        out.string = cell.value().string ? cell.value().string : "";
    } else if (cell.value().type == kValueError) {
        out.kind = kCellValueOther;
        out.error = cell.value().error;
    } else {
        out.kind = kCellValueNumber;
        // A value that is not a string, error, number or date is still recorded as a number, with
        // 0.0.
        out.number = cell.value().type == kValueNumber || cell.value().type == kValueDate ? cell.value().number : 0.0;
    }
}

// Both corners belong to the range, and first must not lie past last in either direction. The
// 64-bit parameters keep a record's row of -1 negative, so it fails the test instead of wrapping
// to a large row.
bool inside(std::int64_t row, std::int64_t column, CellAddress first, CellAddress last) {
    return row >= rowOfAddress(first) && row <= rowOfAddress(last) && column >= colOfAddress(first) &&
           column <= colOfAddress(last);
}

}  // namespace

// Only looks the cell up and never makes one; a none address or a missing cell resets the whole
// record to its defaults.
void Cells::getValue(CellAddress address, CellValueRecord& out) {
    if (const ACell* cell = address.isNone() ? nullptr : findCell(address)) {
        fill(*cell, out);
        return;
    }
    out = CellValueRecord{};
}

// Gives one record for each cell the walk meets, so gaps in the range leave no record and each
// record carries its own row and column.
std::vector<CellValueRecord> Cells::getValues(CellAddress start, CellAddress end) {
    std::vector<CellValueRecord> records;
    if (start.isNone() || end.isNone()) return records;
    records.reserve(32);
    CellWalk walk;
    walkRange(start, end, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) fill(*cell, records.emplace_back());
    return records;
}

void Cells::putValue(CellAddress address, const CellValueRecord& record) {
    // Tested before newCell, so a record of another kind, such as one read from an error, neither
    // makes a cell nor changes an existing one.
    if (record.kind != kCellValueString && record.kind != kCellValueNumber) return;
    ACell* cell = newCell(address);
    if (!cell) return;
    if (record.kind == kCellValueString) cell->setString(record.string.c_str());
    else cell->setNumber(record.number);
}

// Records go to their own row and column, not to positions counted from start; those outside the
// range are skipped.
int Cells::putValues(CellAddress start, CellAddress end, const std::vector<CellValueRecord>& records) {
    if (start.isNone() || end.isNone()) return 0;
    start = plainAddress(start);
    end = plainAddress(end);
    sortRange(start, end);
    int processed = 0;
    for (const CellValueRecord& record : records) {
        if (!inside(record.row, record.column, start, end)) continue;
        putValue(makeAddress(static_cast<std::uint32_t>(record.row), static_cast<std::uint32_t>(record.column)),
                 record);
        // Counts the records that lie in the range, including those whose kind putValue passes
        // over.
        ++processed;
    }
    return processed;
}

// Sorts the caller's keys in place while records keep their order, with before leading from a
// sorted key back to its record. For keys "b", "a" it holds 1, 0: a cell reading "b" is found at
// sorted place 1, and before[1] = 0 picks records[0].
void Cells::associateRange(CellAddress start, CellAddress end, std::vector<std::string>& keys,
                           const std::vector<CellValueRecord>& records, int offset, int byRows) {
    if (start.isNone() || end.isNone()) return;
    const int n = static_cast<int>(std::min(keys.size(), records.size()));
    std::vector<const char*> texts;
    texts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) texts.push_back(keys[static_cast<std::size_t>(i)].c_str());
    std::vector<int> before(static_cast<std::size_t>(n));
    sortStrings(texts.data(), before.data(), n);
    std::vector<std::string> sorted;
    sorted.reserve(keys.size());
    for (int i = 0; i < n; ++i) sorted.push_back(keys[static_cast<std::size_t>(before[static_cast<std::size_t>(i)])]);
    // Keys without a record stay behind the sorted ones and take no part in the search, which is
    // given only n texts.
    for (std::size_t i = static_cast<std::size_t>(n); i < keys.size(); ++i) sorted.push_back(keys[i]);
    keys = std::move(sorted);
    // The earlier pointers led into strings that the move into keys has replaced, so they are
    // taken again before findString uses them.
    for (int i = 0; i < n; ++i) texts[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i)].c_str();

    start = plainAddress(start);
    end = plainAddress(end);
    sortRange(start, end);
    // The key cells are those of the range's first column (row).
    const CellAddress keysEnd = byRows ? makeAddress(rowOfAddress(end), colOfAddress(start))
                                       : makeAddress(rowOfAddress(start), colOfAddress(end));
    // Target address and index into records, gathered first and written once the walk is over.
    std::vector<std::pair<CellAddress, int>> writes;
    CellWalk walk;
    walkRange(start, keysEnd, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const char* text = cell->getValueString();
        if (!text) continue;
        const int found = findString(text, texts.data(), n);
        if (found < 0) continue;
        // The offset counts from the range's first column (row). With byRows, a range starting in
        // column 1 and offset 2, a key found in row 7 sends its record to row 7, column 3.
        const std::int64_t row = byRows ? std::int64_t{rowOfAddress(cell->address)}
                                        : std::int64_t{rowOfAddress(start)} + offset;
        const std::int64_t column = byRows ? std::int64_t{colOfAddress(start)} + offset
                                           : std::int64_t{colOfAddress(cell->address)};
        // The sums are 64-bit, so a negative offset gives a negative number here, and a target off
        // the sheet is dropped before the narrowing casts.
        if (row < 0 || row > maxCoord || column < 0 || column > maxCoord) continue;
        writes.emplace_back(makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)),
                            before[static_cast<std::size_t>(found)]);
    }
    // Written after the walk: making a cell may move the cells of its row.
    for (const auto& [address, record] : writes) putValue(address, records[static_cast<std::size_t>(record)]);
    if (!writes.empty()) noteStructureChanged();
}

// The label may belong to another store, and the keys are then searched and the cells written
// there. The result 1 means that the label and its store were found, even if no key matched.
int Cells::associateLabel(const std::string& name, std::vector<std::string>& keys,
                          const std::vector<CellValueRecord>& records, int offset, int byRows) {
    CellAddress first, last;
    std::uint16_t key = 0;
    if (!bridge_ || !bridge_->findLabel(name, first, last, key)) return 0;
    Cells* store = bridge_->getCellsForKey(key);
    if (!store) return 0;
    store->associateRange(first, last, keys, records, offset, byRows);
    return 1;
}

}  // namespace vorn
