/*
 * Keeps one sheet's cells in rows sorted by number and, within a row, by column, so that finding a
 * cell is a search for its row and then one for its column. Creating and deleting cells preserve
 * that order, move the structure stamp that guards remembered cell pointers, and keep the recorded
 * capacities in step. Loading either sorts what is there or adopts finished rows, and then works
 * out the row bounds that lookups rely on. Questions about the sheet go to the owning sheet first
 * and to the bridge without one. Range walks first turn a sheet key into a store and then leave
 * the stepping to CellWalk.
 */
#include "engine/Cells.h"

#include "engine/CellsInterface.h"
#include "engine/Dependencies.h"
#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"

#include <algorithm>

namespace vorn {

namespace {

// Compares a cell with a bare column number, as std::lower_bound needs when the thing searched for
// is not itself a cell.
bool cellColumnBefore(const ACell& cell, std::uint32_t column) { return colOfAddress(cell.address) < column; }

}  // namespace

void Cells::init() {
    bridge_ = nullptr;
    lowestRow_ = 0;
    highestRow_ = 0;
    rowCapacity_ = kRowGrowth;
    displayDeferred_ = false;
    rows_.clear();
    formulas_.init();
    graphs_.clear();
    graphCapacity_ = kGraphGrowth;
    sheet_ = nullptr;
    formats_.init();
    sheetDefaults_.init();
    rowSizes_.init(&sheetDefaults_, kRowAxis);
    columnSizes_.init(&sheetDefaults_, kColumnAxis);
    shouldDraw_ = 1;
    created_ = Environment::shared().now();
    fonts_.init();
    pageSetup_.init();
    workbook_ = nullptr;
    // The stamp counts on instead of restarting, so a cell pointer remembered earlier cannot match
    // it by chance.
    ++stamp_;
    rangeCaches_.reset();
}

// The sheet, workbook and bridge pointers stay as they were; only init clears those.
void Cells::free() {
    Dependencies::shared().forgetStore(this);
    freeResultCache();
    for (auto& header : rows_)
        for (auto& cell : header.cells) {
            // The list goes as a whole below; freeing cell by cell must not
            // search it for each formula.
            cell.leaveStoreForFree();
            cell.free();
        }
    rows_.clear();
    oddCapacities_.clear();
    rowCapacity_ = kRowGrowth;
    lowestRow_ = highestRow_ = 0;
    formulas_.free();
    for (auto& graph : graphs_) graph.free();
    graphs_.clear();
    // clear() alone keeps the vector's memory; this asks for it to be given back.
    graphs_.shrink_to_fit();
    graphCapacity_ = kGraphGrowth;
    formats_.free();
    rowSizes_.free();
    columnSizes_.free();
    fonts_.free();
    pageSetup_.init();
    ++stamp_;
    rangeCaches_.reset();
}

// The bridge is held twice, here and in the sheet defaults, and setting it through this method
// keeps the two equal.
void Cells::setBridge(CellsInterface* bridge) {
    bridge_ = bridge;
    sheetDefaults_.interfaceController = bridge;
}

void Cells::setOwners(Sheet* sheet, WorkbookMgr* book) {
    sheet_ = sheet;
    workbook_ = book;
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.cleanUpWithOwners(this, book);
}

// Unlike setOwners, this does not hand the owners to each cell; it records them and puts the rows
// in order.
void Cells::finishLoadWithOwners(Sheet* sheet, WorkbookMgr* book) {
    sheet_ = sheet;
    workbook_ = book;
    resort();
}

void Cells::rebuildDisplayStrings() {
    // Lowered before the loop, so displayStringsDeferred() already answers false while the cells
    // make their texts.
    displayDeferred_ = false;
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.setDisplayStringInOwnFormat();
}

// The sheet that holds the store answers for itself; a store used without
// one asks its bridge.
std::uint16_t Cells::sheetKey() const {
    if (sheet_) return sheet_->sheetKey;
    return bridge_ ? bridge_->sheetKey() : 0;
}

// Key 0 and the store's own key are settled before the bridge is needed, so formulas on the same
// sheet resolve without one; any other key then gives null.
Cells* Cells::storeForKey(std::uint16_t key) {
    if (key == 0 || key == sheetKey()) return this;
    return bridge_ ? bridge_->getCellsForKey(key) : nullptr;
}

std::size_t Cells::firstRowIndexFrom(std::uint32_t row) const { return rows_.indexOf(rows_.lowerBound(row)); }

// The bounds answer most misses without a search and also reject a negative row before the cast.
// They must be current: a row outside them is not found even if it is in the table.
_rowHeader* Cells::findRow(int row) {
    if (rows_.empty() || row < lowestRow_ || row > highestRow_) return nullptr;
    return rows_.find(static_cast<std::uint32_t>(row));
}

// A null header is accepted, so findRow's result can be passed on untested.
ACell* Cells::findCellInRow(_rowHeader* header, CellAddress address) {
    if (!header || header->cells.empty()) return nullptr;
    // The block is found once, not at each end.
    return findCellAmong(header->cells.data(), header->cells.size(), address);
}

ACell* Cells::findCellAmong(ACell* first, std::size_t count, CellAddress address) {
    if (count == 0) return nullptr;
    const std::uint32_t column = colOfAddress(address);
    // Most rows of a large sheet hold the cell asked for first (one cell,
    // or column A).
    if (colOfAddress(first->address) == column) return first;
    ACell* const last = first + count;
    ACell* const at = std::lower_bound(first, last, column, cellColumnBefore);
    // lower_bound stops at the first column not below the one wanted. With cells in columns 0, 2
    // and 5, asking for 3 stops at 5, which does not match, so the answer is null.
    if (at == last || colOfAddress(at->address) != column) return nullptr;
    return at;
}

// The stamp is compared before the remembered cell's address is read, because after a creation or
// deletion that pointer may no longer lead to a cell.
ACell* Cells::findCell(CellAddress address) {
    if (address.isNone()) return nullptr;
    // Cells move only when cells are created or deleted, which moves the
    // stamp; the record still names its own address.
    if (recent_ && recentStamp_ == stamp_ && rowOfAddress(recent_->address) == rowOfAddress(address) &&
        colOfAddress(recent_->address) == colOfAddress(address))
        return recent_;
    return findCellInRow(findRow(static_cast<int>(rowOfAddress(address))), address);
}

// Made on first use. init, free, resort and adoptRows drop the caches, so the reference must not
// be kept across them.
RangeCaches& Cells::rangeCaches() {
    if (!rangeCaches_) rangeCaches_.reset(new RangeCaches);
    return *rangeCaches_;
}

// Takes the bounds from the first and last header, so the rows must already be sorted when this is
// called.
void Cells::noteRowsChanged() {
    ++stamp_;
    if (rows_.empty()) {
        lowestRow_ = highestRow_ = 0;
        return;
    }
    lowestRow_ = rows_.front().row;
    highestRow_ = rows_.back().row;
}

void Cells::coverCell(std::uint32_t row, std::uint32_t column) {
    GlobalFormat& g = sheetDefaults_;
    // numRows is a count and row an index from 0: row 99 in a sheet of 50 rows raises the count to
    // 100, while row 10 leaves it alone. The comparison is made in 64 bits so that signed and
    // unsigned values do not mix.
    if (std::int64_t(row) >= g.numRows) g.numRows = static_cast<int>(std::min<std::int64_t>(row + 1, maxCoord));
    if (std::int64_t(column) >= g.numCols)
        g.numCols = static_cast<int>(std::min<std::int64_t>(column + 1, maxCoord));
}

bool Cells::coverCells() {
    const int rowsBefore = sheetDefaults_.numRows, colsBefore = sheetDefaults_.numCols;
    for (int i = 0; i < rowCount(); ++i) {
        const _rowHeader& header = rowAt(i);
        // The last cell of a sorted row has its highest column, so one look per row is enough. A
        // header left without cells does not widen the sheet.
        if (!header.cells.empty())
            coverCell(static_cast<std::uint32_t>(header.row), colOfAddress(header.cells.back().address));
    }
    return sheetDefaults_.numRows != rowsBefore || sheetDefaults_.numCols != colsBefore;
}

ACell* Cells::newCell(CellAddress address) {
    if (address.isNone()) return nullptr;
    const std::uint32_t row = rowOfAddress(address);
    const std::uint32_t column = colOfAddress(address);
    // Rebuilt from row and column alone, so absolute marks in the address asked for are not stored
    // in the cell.
    const CellAddress plain = makeAddress(row, column);

    // Entry mostly goes on at the end of the sheet and of a row: those are
    // tried before the searches.
    RowPos at;
    // With 10 as the last row, row 7 is searched for, row 10 takes the last header and row 11 goes
    // in at the end. The empty test comes first because back() needs a row.
    if (rows_.empty() || row < static_cast<std::uint32_t>(rows_.back().row))
        at = rows_.lowerBound(row);
    else if (row == static_cast<std::uint32_t>(rows_.back().row))
        at = rows_.prev(rows_.last());
    else
        at = rows_.last();
    if (rows_.isEnd(at) || static_cast<std::uint32_t>(rows_.at(at).row) != row) {
        // Only the recorded number grows; nothing is reserved. The 65th header raises it from 64
        // to 128.
        if (rowCount() >= rowCapacity_) rowCapacity_ += kRowGrowth;
        _rowHeader fresh;
        fresh.row = static_cast<int>(row);
        at = rows_.insert(at, std::move(fresh));
        noteRowsChanged();
    }
    _rowHeader& header = rows_.at(at);
    auto& cells = header.cells;
    // Either way the index is where the column belongs: with cells in columns 1 and 4, column 6
    // gives 2 without a search and column 3 gives 1.
    std::size_t cellIndex = !cells.empty() && colOfAddress(cells.back().address) < column
                                ? cells.size()
                                : static_cast<std::size_t>(
                                      std::lower_bound(cells.begin(), cells.end(), column, cellColumnBefore) -
                                      cells.begin());
    if (cellIndex < cells.size() && colOfAddress(cells[cellIndex].address) == column) return &cells[cellIndex];

    // Read before the insertion, since it normally follows from the count. A row with 16 cells and
    // capacity 16 goes to 32; one loaded with capacity 64 stays at 64.
    int recorded = recordedCapacity(header);
    if (header.count() >= recorded) recorded *= 2;
    ACell fresh;
    fresh.init(plain);
    fresh.setOwners(this, workbook_);
    // The insertion may move the whole row in memory, so from here on only the returned iterator
    // is used.
    const auto made = cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(cellIndex), fresh);
    coverCell(row, column);
    ++stamp_;
    columnStamps_.noteStructure(column);

    // The neighbours' spill must be worked out again.
    if (made != cells.begin()) std::prev(made)->resetBleed();
    if (std::next(made) != cells.end()) std::next(made)->resetBleed();
    setRecordedCapacity(header, recorded);
    return &*made;
}

// The row's header stays even when its last cell goes, so row indexes and the row bounds do not
// change.
void Cells::deleteCell(CellAddress address) {
    // The no-cell address becomes row -1, which findRow rejects, so the method then returns
    // without a change.
    _rowHeader* header = findRow(address.isNone() ? -1 : static_cast<int>(rowOfAddress(address)));
    ACell* cell = findCellInRow(header, address);
    if (!cell) return;
    // Taken before the erase so the capacity does not shrink: going from 17 cells to 16 would
    // count as 16, and the earlier 32 is kept as an odd entry.
    const int recorded = recordedCapacity(*header);
    cell->free();
    header->cells.erase(header->cells.begin() + (cell - header->cells.data()));
    setRecordedCapacity(*header, recorded);
    ++stamp_;
    columnStamps_.noteStructure(colOfAddress(address));
}

namespace {

// What a row's count gives as its recorded capacity: 16, doubled until the
// cells fit.
int countedCapacity(int count) {
    int capacity = kFirstRowCapacity;
    while (capacity < count) capacity *= 2;
    return capacity;
}

}  // namespace

int Cells::recordedCapacity(const _rowHeader& header) const {
    if (!oddCapacities_.empty()) {
        const auto odd = oddCapacities_.find(header.row);
        if (odd != oddCapacities_.end()) return odd->second;
    }
    return countedCapacity(header.count());
}

// Call this after the row's cells have changed, because the comparison uses the present count. An
// entry that matches the count again is erased, otherwise it would go on overriding the count.
void Cells::setRecordedCapacity(const _rowHeader& header, int capacity) {
    if (capacity == countedCapacity(header.count())) {
        if (!oddCapacities_.empty()) oddCapacities_.erase(header.row);
    } else {
        oddCapacities_[header.row] = capacity;
    }
}

// A loaded store arrives in order (its reader refuses any other), so the
// common case is a look over each row; sorting would move every cell.
void Cells::resort() {
    const auto byRow = [](const _rowHeader& a, const _rowHeader& b) { return a.row < b.row; };
    if (!std::is_sorted(rows_.begin(), rows_.end(), byRow)) {
        // The chunked table is emptied into one vector for sorting and then rebuilt from it.
        std::vector<_rowHeader> all = rows_.release();
        std::stable_sort(all.begin(), all.end(), byRow);
        rows_.assign(std::move(all));
    }
    for (auto& header : rows_) {
        const auto byColumn = [](const ACell& a, const ACell& b) {
            return colOfAddress(a.address) < colOfAddress(b.address);
        };
        if (!std::is_sorted(header.cells.begin(), header.cells.end(), byColumn))
            std::stable_sort(header.cells.begin(), header.cells.end(), byColumn);
    }
    noteRowsChanged();
    // Cells may have changed places wholesale.
    rangeCaches_.reset();
}

void Cells::adoptRows(std::vector<_rowHeader> rows, int rowCapacity) {
    for (auto& header : rows_)
        for (auto& cell : header.cells) cell.free();
    rows_.assign(std::move(rows));
    // These entries go by row number and belonged to the old rows, so capacities for the new rows
    // have to be set after this call.
    oddCapacities_.clear();
    rowCapacity_ = rowCapacity;
    noteRowsChanged();
    rangeCaches_.reset();
}

std::size_t Cells::cellCount() const {
    std::size_t n = 0;
    for (const auto& header : rows_) n += header.cells.size();
    return n;
}

double Cells::getCellNumber(CellAddress address) {
    ACell* cell = findCell(address);
    if (!cell) return 0.0;
    double n = 0.0;
    int err = 0;
    cell->getNumber(n, err, this);
    return err ? 0.0 : n;
}

int Cells::modeForCell(CellAddress address) {
    const ACell* cell = findCell(address);
    return cell ? static_cast<int>(cell->getFormat().otherInfo.mode()) : 0;
}

int Cells::formatForCell(CellAddress address) {
    const ACell* cell = findCell(address);
    return cell ? cell->getFormat().displayFormat : -1;
}

ColorWord Cells::colorForCell(CellAddress address) {
    const ACell* cell = findCell(address);
    return (cell ? cell->getFormat() : defaultFormat()).textColor;
}

pFont* Cells::fontForCell(CellAddress address) {
    const ACell* cell = findCell(address);
    return (cell ? cell->getFormat() : defaultFormat()).getFont(fonts_);
}

// The list takes the address, not the pointer, because a cell's place in memory changes as its row
// does. The edit count moves even for a null cell.
void Cells::addFormulaCell(ACell* cell) {
    ++edits_;
    if (cell) formulas_.add(cell->address);
}

void Cells::removeFormulaCell(CellAddress address) {
    ++edits_;
    formulas_.remove(address);
}

int Cells::getFormNum(const ACell* cell) const { return cell ? formulas_.indexOf(cell->address) : -1; }

// A sheet without a name gives empty text and does not fall back to the bridge. The pointer leads
// into the sheet's own string, so it must not be kept across a rename.
const char* Cells::sheetName() const {
    if (sheet_) return sheet_->name ? sheet_->name->c_str() : "";
    return bridge_ ? bridge_->sheetName() : "";
}

CellAddress Cells::theCellAddress() const {
    if (sheet_) return sheet_->currentCell;
    return bridge_ ? bridge_->theCellAddress() : makeAddress(0, 0);
}

// Returns the new setting, not the earlier one. Only a change from off to on reports to the
// bridge, after the new value is stored; setting it on twice reports once.
int Cells::setShouldDraw(int on) {
    const int was = shouldDraw_;
    shouldDraw_ = on;
    if (on && !was && bridge_) bridge_->sheetChanged();
    return shouldDraw_;
}

// Null removes the text, whereas an empty string is kept as a text that is present but empty.
void Cells::setTopText(const std::string* text) {
    pageSetup_.topText = text ? std::optional<std::string>(*text) : std::nullopt;
}

void Cells::setBottomText(const std::string* text) {
    pageSetup_.bottomText = text ? std::optional<std::string>(*text) : std::nullopt;
}

void Cells::prepareExecuteRpn() {
    if (bridge_) bridge_->prepareExecuteRpn();
}

void Cells::finishedExecuteRpn() {
    if (bridge_) bridge_->finishedExecuteRpn();
}

void Cells::beginRecalc() {
    if (bridge_) bridge_->beginRecalc();
}

void Cells::walkRange(CellAddress start, CellAddress end, std::uint16_t key, CellWalk& walk) {
    Cells* store = start.isNone() || end.isNone() ? nullptr : storeForKey(key);
    // The walk is begun even with a null store, for a missing corner or an unknown key. The false
    // leaves out the counting, so a caller that needs the number uses setupRange.
    walk.begin(store, start, end, false);
}

int Cells::setupRange(CellAddress start, CellAddress end, std::uint16_t key, CellWalk& walk) {
    Cells* store = start.isNone() || end.isNone() ? nullptr : storeForKey(key);
    walk.begin(store, start, end);
    return walk.count();
}

int Cells::setupRange(CellAddress start, CellAddress end, std::uint16_t key, CellWalk& walk, ACell** first,
                      int& index) {
    const int n = setupRange(start, end, key, walk);
    if (first) *first = walk.current();
    // The index is 0 even when the range holds no cells, so test the count or the first cell
    // before using it.
    index = 0;
    return n;
}

// Creating or deleting a cell between two calls moves the store's stamp, and CellWalk::next then
// leaves its quick path for step().
void Cells::nextInRange(CellWalk& walk, ACell** cell, int& index) {
    ACell* next = walk.next();
    if (cell) *cell = next;
    index = walk.index();
}

}  // namespace vorn
