/*
 * Saves the formats and sizes of a range, and puts the formats back. A snapshot has one of three
 * forms, chosen by the function that takes it: entries alone, entries with a copy of the whole
 * format table, or entries with a format value each. putFormatSnapshot picks its path by which
 * vector is filled, and while restoring it records what it overwrites in the same form, so its
 * result can be put back in turn. Entries without values are numbers into the sheet's format
 * table, so they mean the same only while that table keeps its entries in place.
 */
#include "workbook/FormatSnapshot.h"

#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "platform/foundation/TypedArchiver.h"

#include <algorithm>
#include <cstring>

namespace vorn {

PositionBlock PositionBlock::of(const Cells& cells, CellAddress start, CellAddress end) {
    PositionBlock block;
    if (start.isNone() || end.isNone()) return block;
    const GlobalFormat& g = cells.sheetDefaults();
    block.firstRow = std::min(rowOfAddress(start), rowOfAddress(end));
    block.firstCol = std::min(colOfAddress(start), colOfAddress(end));
    // Only the last row and column are cut to the sheet; the first ones stay as given, so a range
    // wholly outside becomes an empty block. With 100 rows, rows 120 to 150 give firstRow 120 and
    // lastRow 99.
    block.lastRow = std::min<std::int64_t>(std::max(rowOfAddress(start), rowOfAddress(end)), std::int64_t{g.numRows} - 1);
    block.lastCol = std::min<std::int64_t>(std::max(colOfAddress(start), colOfAddress(end)), std::int64_t{g.numCols} - 1);
    return block;
}

void FormatSnapshot::append(int format, CellAddress address) {
    const std::size_t at = entries.size();
    if (entries.capacity() == 0) entries.reserve(32 * kFormatEntrySize);
    entries.resize(at + kFormatEntrySize);
    const auto index = static_cast<std::int32_t>(format);
    // Copied as bytes because entries are packed: entry 0 has its address at byte 4 and entry 1 at
    // byte 16, so the 8-byte value is not always aligned.
    std::memcpy(entries.data() + at, &index, 4);
    std::memcpy(entries.data() + at + 4, &address.bits, 8);
}

// There is no bounds check: i must be below count().
int FormatSnapshot::formatAt(std::size_t i) const {
    std::int32_t index = 0;
    std::memcpy(&index, entries.data() + i * kFormatEntrySize, 4);
    return index;
}

CellAddress FormatSnapshot::addressAt(std::size_t i) const {
    CellAddress address;
    std::memcpy(&address.bits, entries.data() + i * kFormatEntrySize + 4, 8);
    return address;
}

FormatSnapshot takeCellFormatSnapshot(Sheet& sheet, CellAddress start, CellAddress end) {
    FormatSnapshot snapshot;
    if (start.isNone() || end.isNone()) return snapshot;
    CellWalk walk;
    const int count = sheet.cells.setupRange(start, end, 0, walk);
    // The max keeps a negative count from becoming a huge size in the cast. The count only sizes
    // the reservation; the walk decides what is stored.
    snapshot.entries.reserve(static_cast<std::size_t>(std::max(count, 0)) * kFormatEntrySize);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) snapshot.append(cell->format, cell->address);
    return snapshot;
}

FormatSnapshot takeFormatSnapshot(Sheet& sheet, CellAddress start, CellAddress end) {
    if (sheet.isWholeSheet(start, end)) {
        FormatSnapshot snapshot = takeCellFormatSnapshot(sheet, start, end);
        // A filled table is what tells putFormatSnapshot to restore the table before the entries.
        const FormatTable& table = sheet.cells.formats();
        snapshot.table.reserve(static_cast<std::size_t>(table.count()));
        for (int i = 0; i < table.count(); ++i) snapshot.table.push_back(table.at(i));
        return snapshot;
    }
    FormatSnapshot snapshot;
    const PositionBlock block = PositionBlock::of(sheet.cells, start, end);
    if (block.empty()) return snapshot;
    snapshot.entries.reserve(static_cast<std::size_t>((block.lastRow - block.firstRow + 1) *
                                                      (block.lastCol - block.firstCol + 1)) *
                             kFormatEntrySize);
    for (std::int64_t r = block.firstRow; r <= block.lastRow; ++r) {
        // Looked up once for all its columns; when the row is not found, each position in it gets
        // entry 0 without a cell lookup.
        _rowHeader* row = sheet.cells.findRow(static_cast<int>(r));
        for (std::int64_t c = block.firstCol; c <= block.lastCol; ++c) {
            const CellAddress at = makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
            const ACell* cell = row ? sheet.cells.findCellInRow(row, at) : nullptr;
            snapshot.append(cell ? cell->format : 0, at);
        }
    }
    return snapshot;
}

FormatSnapshot takeFormatValueSnapshot(Sheet& sheet, CellAddress start, CellAddress end) {
    // The whole-sheet form already holds the formats themselves in its table copy, so values stays
    // empty and the restore goes by the table.
    if (sheet.isWholeSheet(start, end)) return takeFormatSnapshot(sheet, start, end);
    FormatSnapshot snapshot = takeFormatSnapshot(sheet, start, end);
    const FormatTable& table = sheet.cells.formats();
    const std::size_t count = snapshot.count();
    snapshot.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) snapshot.values.push_back(table.at(snapshot.formatAt(i)));
    return snapshot;
}

namespace {

// Restores by value: each saved format goes through addFormat and the cell gets the number that
// returns, so the numbers in the entries are not used.
FormatSnapshot putFormatValues(Cells& cells, const FormatSnapshot& snapshot) {
    FormatSnapshot present;
    const std::size_t count = std::min(snapshot.count(), snapshot.values.size());
    present.entries.reserve(count * kFormatEntrySize);
    present.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CellAddress at = snapshot.addressAt(i);
        if (at.isNone()) continue;
        ACell* cell = cells.findCell(at);
        // A copy, not a reference: it is still needed after addFormat has worked on the table and
        // after the cell has its new number.
        const Format was = cell ? cell->getFormat() : cells.formats().at(0);
        present.append(cell ? cell->format : 0, at);
        present.values.push_back(was);
        const int wanted = cells.formatTable().addFormat(snapshot.values[i]);
        if (!cell) {
            cells.setCellToFormat(at, wanted);
            continue;
        }
        if (cell->format == wanted) continue;
        const Format& will = cells.formats().at(wanted);
        const bool sameText = was.displayFormat == will.displayFormat &&
                              was.otherInfo.precision() == will.otherInfo.precision() &&
                              was.otherInfo2.hideZero() == will.otherInfo2.hideZero();
        cell->format = wanted;
        // The bleed is reset for every changed format, but the text is made again only if display
        // format, precision or zero hiding differs.
        cell->resetBleed();
        if (!sameText) cell->setDisplayString(will.displayFormat);
    }
    return present;
}

}  // namespace

FormatSnapshot putFormatSnapshot(Sheet& sheet, const FormatSnapshot& snapshot) {
    Cells& cells = sheet.cells;
    if (!snapshot.values.empty()) {
        FormatSnapshot present = putFormatValues(cells, snapshot);
        sheet.setChanged(1);
        return present;
    }
    FormatSnapshot present;
    if (!snapshot.table.empty()) {
        // The present table must be copied before changeInPlace overwrites it, or the returned
        // snapshot could not bring it back.
        const FormatTable& table = cells.formats();
        present.table.reserve(static_cast<std::size_t>(table.count()));
        for (int i = 0; i < table.count(); ++i) present.table.push_back(table.at(i));
        cells.formatTable().changeInPlace([&](int i, Format& entry) {
            // Entries past the saved table are left alone: with 5 saved and 7 present, 0 to 4 are
            // put back while 5 and 6 stay.
            if (static_cast<std::size_t>(i) < snapshot.table.size()) entry = snapshot.table[static_cast<std::size_t>(i)];
        });
        // The loop below skips a cell whose number is unchanged, although the table entry behind
        // that number may just have changed, so the whole store is refreshed here.
        cells.redisplay();
        cells.resetBleed();
    }
    const std::size_t count = snapshot.count();
    present.entries.reserve(count * kFormatEntrySize);
    const FormatTable& table = cells.formats();
    for (std::size_t i = 0; i < count; ++i) {
        const CellAddress at = snapshot.addressAt(i);
        if (at.isNone()) continue;
        ACell* cell = cells.findCell(at);
        present.append(cell ? cell->format : 0, at);
        if (!cell) {
            cells.setCellToFormat(at, snapshot.formatAt(i));
            continue;
        }
        // As setCellToFormat, but the text is made again only where the
        // format shows it differently: most undos give back colours, fonts
        // and borders.
        const int wanted = table.isIndex(snapshot.formatAt(i)) ? snapshot.formatAt(i) : 0;
        // A saved number the table does not have has become 0 by now, so a cell never gets an
        // index outside the table.
        if (cell->format == wanted) continue;
        const Format& was = cell->getFormat();
        const Format& will = table.at(wanted);
        const bool sameText = was.displayFormat == will.displayFormat &&
                              was.otherInfo.precision() == will.otherInfo.precision() &&
                              was.otherInfo2.hideZero() == will.otherInfo2.hideZero();
        cell->format = wanted;
        cell->resetBleed();
        if (!sameText) cell->setDisplayString(will.displayFormat);
    }
    sheet.setChanged(1);
    return present;
}

ByteBuffer sizesOf(Sheet& sheet, CellAddress start, CellAddress end, int rows) {
    TypedArchiver archiver;
    // The axis is written even when the block is empty, so a reader always finds it. Rows 3 to 4
    // give 1 (for a rows argument of 1), size of row 3, 3, size of row 4, 4.
    archiver.encodeInt(rows);
    const PositionBlock block = PositionBlock::of(sheet.cells, start, end);
    if (!block.empty()) {
        const Size& sizes = rows ? sheet.cells.rowSizes() : sheet.cells.columnSizes();
        const std::int64_t first = rows ? block.firstRow : block.firstCol;
        const std::int64_t last = rows ? block.lastRow : block.lastCol;
        for (std::int64_t n = first; n <= last; ++n) {
            std::int64_t at = 0;
            int size = 0;
            sizes.startAndSize(static_cast<int>(n), at, size);
            archiver.encodeInt(size);
            archiver.encodeInt(static_cast<std::int32_t>(n));
        }
    }
    return archiver.takeData();
}

}  // namespace vorn
