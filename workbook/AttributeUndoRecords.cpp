/*
 * Records and restores the fonts, colours and borders of cells. Each record function walks its
 * range with eachTarget, and a writer adds one entry per address. Each replay reads entries
 * through eachEntry in the writer's field order, so the two must change together. A replay writes
 * an entry's present values before it overwrites them, because format refers to live data; the
 * record it returns can be replayed to go back again. An address of none stands for the default
 * format throughout.
 */
#include "workbook/AttributeUndoRecords.h"

#include "engine/FontProvider.h"
#include "engine/Sheet.h"
#include "engine/TbColor.h"
#include "engine/pFont.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "workbook/FormatSnapshot.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace vorn {

namespace {

// The whole values at the head of a stream that lost its end, closed again.
ByteBuffer wholeItemsOf(const ByteBuffer& record) {
    // whole moves on only after an item that fits completely, so a value cut in half is left out
    // of the copy.
    std::size_t at = 0;
    std::size_t whole = 0;
    while (at < record.size()) {
        const std::uint8_t code = record[at];
        if (code == static_cast<std::uint8_t>(ArchiveTypeCode::End)) break;
        std::size_t size = archivePayloadSize(code);
        // A data item has four length bytes, lowest first, before its bytes. A 5-byte name at
        // offset 0 gives size 4 + 5 = 9 and the next item at 10; if the record has just 9 bytes, 0
        // + 1 + 9 > 9 ends the scan and the item is dropped.
        if (code == static_cast<std::uint8_t>(ArchiveTypeCode::Data)) {
            if (at + 5 > record.size()) break;
            std::uint32_t length = 0;
            for (unsigned i = 0; i < 4; ++i) length |= std::uint32_t{record[at + 1 + i]} << (8 * i);
            size = 4 + std::size_t{length};
        } else if (size == 0) {
            // With no payload size the start of the next item is unknown, so the scan ends.
            break;
        }
        if (at + 1 + size > record.size()) break;
        at += 1 + size;
        whole = at;
    }
    ByteBuffer closed(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(whole));
    closed.push_back(static_cast<std::uint8_t>(ArchiveTypeCode::End));
    return closed;
}

TypedUnarchiver readerOf(const ByteBuffer& record) {
    try {
        return TypedUnarchiver(record);
    } catch (const ArchiveError&) {
        return TypedUnarchiver(wholeItemsOf(record));
    }
}

// Reads entries until the end or the first one that cannot be read whole.
template <class Entry>
void eachEntry(const ByteBuffer& record, Entry entry) {
    if (record.empty()) return;
    TypedUnarchiver reader = readerOf(record);
    // The callbacks decode every field of an entry before they change anything, so an entry cut
    // short throws without being half applied.
    try {
        while (!reader.atEnd()) entry(reader);
    } catch (const ArchiveError&) {
        // The rest of the record is not there: what was read has applied.
    }
}

// position never gets a null format: where no cell exists it is given the default format, so the
// writers use the pointer unchecked.
template <class Position>
void eachTarget(Sheet& sheet, CellAddress start, CellAddress end, Position position) {
    if (sheet.isWholeSheet(start, end)) {
        CellWalk walk;
        sheet.cells.walkRange(start, end, 0, walk);
        for (ACell* cell = walk.current(); cell; cell = walk.next()) position(cell->address, &cell->getFormat());
        position(CellAddress::none(), &sheet.cells.defaultFormat());
        return;
    }
    const PositionBlock block = PositionBlock::of(sheet.cells, start, end);
    if (block.empty()) return;
    for (std::int64_t r = block.firstRow; r <= block.lastRow; ++r) {
        // The row is looked up once for all its columns; if it is missing, each position in it
        // takes the default format.
        _rowHeader* row = sheet.cells.findRow(static_cast<int>(r));
        for (std::int64_t c = block.firstCol; c <= block.lastCol; ++c) {
            const CellAddress at = makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
            const ACell* cell = row ? sheet.cells.findCellInRow(row, at) : nullptr;
            position(at, cell ? &cell->getFormat() : &sheet.cells.defaultFormat());
        }
    }
}

// The format an entry's address stands for: the cell's, or for the no-cell
// address the default format; null for an address without a cell.
const Format* formatAt(Sheet& sheet, CellAddress address) {
    if (address.isNone()) return &sheet.cells.defaultFormat();
    const ACell* cell = sheet.cells.findCell(address);
    return cell ? &cell->getFormat() : nullptr;
}

// Index 0 of the format table is the default format; the other entries are left as they are.
void changeDefaultFormat(Sheet& sheet, const std::function<void(Format&)>& change) {
    sheet.cells.formatTable().changeInPlace([&](int index, Format& entry) {
        if (index == 0) change(entry);
    });
    sheet.cells.resetBleed();
}

// A format without a font writes an empty name and size 12 to keep the entry's shape; replayFonts
// refuses such an entry for its empty name.
void writeFont(TypedArchiver& out, Sheet& sheet, const Format& format, CellAddress address) {
    const pFont* font = format.getFont(sheet.cells.fonts());
    const std::string name = font ? font->getName() : std::string();
    out.encodeData(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
    out.encodeFloat(font ? font->getSize() : 12.0f);
    out.encodeDouble(address.toDouble());
}

// The background word is written even when the flag is 0, so that each entry has the same fields.
void writeColor(TypedArchiver& out, const Format& format, CellAddress address) {
    out.encodeInt(static_cast<std::int32_t>(format.otherInfo2.hasBkg()));
    out.encodeUInt(format.bkgColor);
    out.encodeUInt(format.textColor);
    out.encodeDouble(address.toDouble());
}

void writeBorder(TypedArchiver& out, const Format& format, CellAddress address) {
    out.encodeInt(static_cast<std::int32_t>(format.otherInfo.border()));
    out.encodeInt(static_cast<std::int32_t>(format.otherInfo.topBorder()));
    out.encodeInt(static_cast<std::int32_t>(format.otherInfo.bottomBorder()));
    out.encodeInt(static_cast<std::int32_t>(format.otherInfo.leftBorder()));
    out.encodeInt(static_cast<std::int32_t>(format.otherInfo.rightBorder()));
    out.encodeDouble(address.toDouble());
}

bool isPatternOf(ColorWord color) { return static_cast<int>(getPatternOnly(color)) <= kFillPatternCount; }

}  // namespace

ByteBuffer fontUndoRecord(Sheet& sheet, CellAddress start, CellAddress end) {
    TypedArchiver out;
    eachTarget(sheet, start, end, [&](CellAddress at, const Format* f) { writeFont(out, sheet, *f, at); });
    return out.takeData();
}

ByteBuffer colorUndoRecord(Sheet& sheet, CellAddress start, CellAddress end) {
    TypedArchiver out;
    eachTarget(sheet, start, end, [&](CellAddress at, const Format* f) { writeColor(out, *f, at); });
    return out.takeData();
}

ByteBuffer borderUndoRecord(Sheet& sheet, CellAddress start, CellAddress end) {
    TypedArchiver out;
    eachTarget(sheet, start, end, [&](CellAddress at, const Format* f) { writeBorder(out, *f, at); });
    return out.takeData();
}

ByteBuffer replayFonts(Sheet& sheet, const ByteBuffer& record) {
    TypedArchiver out;
    Cells& cells = sheet.cells;
    eachEntry(record, [&](TypedUnarchiver& in) {
        // All fields are read before any test, so a refused entry still leaves the reader at the
        // start of the next one.
        const ByteBuffer nameBytes = in.decodeData();
        const float size = in.decodeFloat();
        const CellAddress at = CellAddress::fromDouble(in.decodeDouble());
        if (nameBytes.empty() || !isUsableFontSize(size)) return;
        const Format* format = formatAt(sheet, at);
        if (!format) return;
        const std::string name(nameBytes.begin(), nameBytes.end());
        pFont font;
        font.init();
        // If the name gives no font, the default format's font is copied with its own size and the
        // recorded size is dropped; if that is missing too, font stays as init() left it.
        if (const FontHandle* handle = FontProvider::current().fontNamed(name, size)) {
            font.setSystemFont(handle);
        } else if (const pFont* fallback = cells.defaultFormat().getFont(cells.fonts())) {
            font = *fallback;
        }
        writeFont(out, sheet, *format, at);
        if (at.isNone()) changeDefaultFormat(sheet, [&](Format& f) { f.setFont(&font, cells.fonts()); });
        else cells.setCellToFont(at, &font);
    });
    // The sheet is marked changed even if no entry applied.
    sheet.setChanged(1);
    return out.takeData();
}

ByteBuffer replayColors(Sheet& sheet, const ByteBuffer& record) {
    TypedArchiver out;
    Cells& cells = sheet.cells;
    eachEntry(record, [&](TypedUnarchiver& in) {
        const int hasBkg = in.decodeInt();
        const ColorWord bkg = in.decodeUInt();
        const ColorWord text = in.decodeUInt();
        const CellAddress at = CellAddress::fromDouble(in.decodeDouble());
        // Both words are tested before anything is written, so a bad text word also keeps the
        // background from changing.
        if (!isPatternOf(bkg) || !isPatternOf(text)) return;
        const Format* format = formatAt(sheet, at);
        if (!format) return;
        writeColor(out, *format, at);
        if (at.isNone()) {
            changeDefaultFormat(sheet, [&](Format& f) {
                // Without the flag the recorded background word is ignored and the present one
                // stays; only the flag is cleared.
                if (hasBkg) f.bkgColor = bkg;
                f.otherInfo2.setHasBkg(hasBkg ? 1 : 0);
                f.textColor = text;
            });
            return;
        }
        if (hasBkg) cells.setCellToBkgColor(at, bkg);
        cells.setCellToHasBkgColor(at, hasBkg);
        cells.setCellToColor(at, text);
    });
    sheet.setChanged(1);
    return out.takeData();
}

ByteBuffer replayBorders(Sheet& sheet, const ByteBuffer& record) {
    TypedArchiver out;
    Cells& cells = sheet.cells;
    eachEntry(record, [&](TypedUnarchiver& in) {
        int values[5];
        // values[0] is the kind and 1 to 4 are top, bottom, left and right, in writeBorder's
        // order.
        for (int& value : values) value = in.decodeInt();
        const CellAddress at = CellAddress::fromDouble(in.decodeDouble());
        const Format* format = formatAt(sheet, at);
        if (!format) return;
        writeBorder(out, *format, at);
        if (at.isNone()) {
            changeDefaultFormat(sheet, [&](Format& f) {
                // The masks keep three bits for the kind and one for each edge: a recorded kind of
                // 9 becomes 9 & 7 = 1, and an edge of 2 becomes 0.
                f.otherInfo.setBorder(static_cast<unsigned>(values[0]) & 7u);
                f.otherInfo.setTopBorder(static_cast<unsigned>(values[1]) & 1u);
                f.otherInfo.setBottomBorder(static_cast<unsigned>(values[2]) & 1u);
                f.otherInfo.setLeftBorder(static_cast<unsigned>(values[3]) & 1u);
                f.otherInfo.setRightBorder(static_cast<unsigned>(values[4]) & 1u);
            });
            return;
        }
        cells.setCellToTopBorder(at, values[1]);
        cells.setCellToBottomBorder(at, values[2]);
        cells.setCellToLeftBorder(at, values[3]);
        cells.setCellToRightBorder(at, values[4]);
        cells.setCellToBorder(at, values[0]);
    });
    sheet.setChanged(1);
    return out.takeData();
}

}  // namespace vorn
