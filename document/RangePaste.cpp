/*
 * Pastes cells or text from a pasteboard into a sheet, and works out how far such a paste would
 * reach. pasteRangeFrom goes through the board's types in order: cell data goes to readTbCellData,
 * text to pasteText, a graph to an installed routine. readTbCellData reads and checks the whole
 * archive into scratch cells, fits its range to the selection and has pasteCells copy the cells
 * in. Cells and text both end in finishPaste, which redraws and recalculates. pasteArea repeats
 * the type order and the fitting without pasting, so a change to either must be made in both.
 */
#include "document/RangePaste.h"

#include "document/ArchiveHead.h"
#include "document/CellArchive.h"
#include "document/DocumentAlerts.h"
#include "document/RangeText.h"
#include "document/SheetGrowth.h"
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr const char* kPasteTitle = "Paste";

[[noreturn]] void damaged(const std::string& what) { throw ArchiveError("damaged cell archive: " + what); }

// Coordinates fill 30 bits and the absolute marks the 31st: a set top bit
// lies past maxCoord.
bool isSheetCell(CellAddress address) {
    return !address.isNone() && (address.rowWord() & 0x80000000u) == 0 && (address.colWord() & 0x80000000u) == 0;
}

// An archive read and checked whole; its cells are scratch cells on the
// destination's store, not in its rows.
struct ReadArchive {
    // Set when the archive's version lacks the kBOFVersionWord bits; readTbCellData then asks the
    // user before pasting.
    bool versionClear = false;
    bool hasRange = false;
    CellAddress first{};
    CellAddress last{};
    bool hasFonts = false;
    TbFont fonts;
    std::vector<ACell> cells;
    // Runs parallel to cells: entry i is the font number of cell i in the archive's own table, not
    // in the sheet's.
    std::vector<int> fontNums;

    ReadArchive() { fonts.init(); }
    ~ReadArchive() {
        // Cells are freed by hand here, whichever way the paste ends. Copying is deleted because
        // two copies would free the same contents.
        for (ACell& cell : cells) cell.free();
        fonts.free();
    }
    ReadArchive(const ReadArchive&) = delete;
    ReadArchive& operator=(const ReadArchive&) = delete;
};

// Fills in the range only after every check has passed. Equal corners are allowed and mean a
// single cell, so both sizes worked out from the range later are at least 1.
void readRange(ByteView body, ReadArchive& into) {
    if (into.hasRange) damaged("two range records");
    TypedUnarchiver unarchiver = TypedUnarchiver::viewing(body);
    const CellAddress first{unarchiver.decodeDoubleBits()};
    const CellAddress last{unarchiver.decodeDoubleBits()};
    if (!unarchiver.atEnd()) damaged("fields follow the range");
    if (!isSheetCell(first) || !isSheetCell(last)) damaged("a corner of the range is no cell of a sheet");
    if (rowOfAddress(first) > rowOfAddress(last) || colOfAddress(first) > colOfAddress(last))
        damaged("the corners of the range are out of order");
    into.first = first;
    into.last = last;
    into.hasRange = true;
}

// The font number of a cell record's format, which must be given in full.
// Read from the bytes as they lie, bounds checked: readCellRecord checks the
// whole record afterwards, and a second full scan of every cell would cost
// a large paste a tenth of its time.
int fontOfCellRecord(ByteView part) {
    std::size_t at = 0;
    // at never passes the end of part, because each step forward is checked here first; the
    // subtraction therefore cannot wrap.
    const auto need = [&](std::size_t count) {
        if (part.size() - at < count) damaged("a cell record ends early");
    };
    const auto word = [&](std::size_t offset) {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(part[offset + i]) << (8 * i);
        return value;
    };
    // Checks one field's type code, steps over the field and returns where its payload starts, for
    // word to read.
    const auto expect = [&](char code, std::size_t size) {
        need(1 + size);
        if (part[at] != static_cast<std::uint8_t>(code)) damaged("a cell record's fields are out of order");
        at += 1;
        const std::size_t payload = at;
        at += size;
        return payload;
    };
    expect('d', 8);
    expect('i', 4);
    expect('I', 4);
    expect('I', 4);
    // The fields before this take 9 + 5 + 5 + 5 = 24 bytes, so the code is at 24, the length at 25
    // and the value's data at 29. With 10 bytes of data the format's tag field starts at 39.
    const std::uint32_t valueLength = word(expect('@', 4));
    need(valueLength);
    at += valueLength;
    const std::uint32_t tag = word(expect('I', 4));
    if (tag != (kTaggedPartBit | kCellFormatPart)) damaged("a cell's format is not given in full");
    expect('I', 4);
    // Only the length is stepped over, not the data, so the next field read is the first one
    // inside the format's data.
    expect('@', 4);
    return static_cast<std::int32_t>(word(expect('i', 4)));
}

void readCells(Sheet& sheet, ByteView body, ReadArchive& into) {
    if (!into.hasRange) damaged("the cells come before the range");
    // Counts the fonts read so far, so a font record has to come before the cells that use its
    // fonts.
    const int fontCount = into.fonts.numFonts();
    // A cell record takes well over 64 bytes: room by the bytes at hand,
    // never by a count the archive claims.
    into.cells.reserve(body.size() / 64);
    into.fontNums.reserve(body.size() / 64);
    TypedUnarchiver unarchiver = TypedUnarchiver::viewing(body);
    while (!unarchiver.atEnd()) {
        const TaggedPartHeader header = unarchiver.decodeTaggedPartHeader();
        if (header.tag != (kTaggedPartBit | kArchiveCellPart)) damaged("a part of the cells is no cell");
        const ByteView part = unarchiver.decodeDataView();
        if (part.size() != header.length) damaged("a cell's length does not match its data");
        const int font = fontOfCellRecord(part);
        // The number was read as signed, so one with its top bit set is negative and is refused
        // too. pasteCells later looks fonts up by this number.
        if (font < 0 || font >= fontCount) damaged("a cell's font lies outside the font table");
        ACell cell;
        cell.init(CellAddress::none());
        cell.readCellRecord(&sheet.cells, part);
        // Listed before its address is checked, so that the destructor of ReadArchive frees the
        // cell if the check throws.
        into.cells.push_back(cell);
        into.fontNums.push_back(font);
        if (!cellInRange(cell.address, into.first, into.last)) damaged("a cell lies outside the range");
    }
}

// The scratch cells are read without their texts: each copy pasted makes
// its own.
class DeferredTexts {
public:
    // was_ remembers whether texts were already deferred; if so, the destructor leaves them
    // deferred for whoever asked for it.
    explicit DeferredTexts(Cells& store) : store_(store), was_(store.displayStringsDeferred()) {
        store_.deferDisplayStrings();
    }
    ~DeferredTexts() {
        if (!was_) store_.resumeDisplayStrings();
    }
    DeferredTexts(const DeferredTexts&) = delete;
    DeferredTexts& operator=(const DeferredTexts&) = delete;

private:
    Cells& store_;
    bool was_;
};

// Goes through the records after the BOF, each a kind, a length and its data. Any doubt about them
// raises ArchiveError, which leaves into partly filled and not fit for pasting.
void readArchive(Sheet& sheet, const ByteBuffer& data, ReadArchive& into) {
    const DeferredTexts deferred(sheet.cells);
    TypedUnarchiver unarchiver = TypedUnarchiver::viewing(ByteView(data));
    readBOF(unarchiver);
    into.versionClear = (file_version_number & kBOFVersionWord) == 0;
    bool seenCells = false;
    while (!unarchiver.atEnd()) {
        const std::uint32_t kind = unarchiver.decodeUInt();
        const std::uint32_t length = unarchiver.decodeUInt();
        const ByteView body = unarchiver.decodeDataView();
        if (body.size() != length) damaged("a record's length does not match its data");
        switch (kind) {
        case kArchiveFontRecord:
            if (into.hasFonts) damaged("two font records");
            if (!into.fonts.readFontRecord(ByteBuffer(body.begin(), body.end()))) damaged("the font table");
            into.hasFonts = true;
            break;
        case kArchiveRangeRecord:
            readRange(body, into);
            break;
        case kArchiveCellsRecord:
            if (seenCells) damaged("two cells records");
            readCells(sheet, body, into);
            seenCells = true;
            break;
        // An unknown kind makes the whole archive invalid here, whereas pasteArea passes over the
        // kinds it does not need.
        default:
            damaged("a record of kind " + std::to_string(kind));
        }
    }
}

// Where a paste lands along one dimension: repeats copies of source cells, side by side from
// start. Start 4, source 2 and repeats 3 cover 4 to 9, the last being start + source * repeats -
// 1.
struct Extent {
    std::int64_t start = 0;
    std::int64_t source = 1;
    std::int64_t repeats = 1;
};

// One dimension of a paste; false when the destination is neither one cell
// nor a whole multiple of the source.
bool fitDimension(std::int64_t start, std::int64_t far, std::int64_t count, std::int64_t source, Extent& out) {
    out.start = start;
    out.source = source;
    // A far end at maxCoord means whole rows or columns are selected, so it is cut back to the
    // sheet's present size, but never to before start.
    const bool whole = far >= maxCoord;
    if (whole) far = std::max(start, std::min<std::int64_t>(far, std::int64_t{count} - 1));
    const std::int64_t size = far - start + 1;
    // A single cell only marks the corner: the source is pasted once at its full size, beyond the
    // selection.
    if (size == 1) {
        out.repeats = 1;
    } else if (whole) {
        // Here a remainder is left unfilled instead of refused: 100 rows with a source of 30 take
        // 3 copies, rows 0 to 89. A source larger than the sheet still gets one copy.
        out.repeats = std::max<std::int64_t>(1, size / source);
    } else {
        // A selection of 6 cells takes a source of 3 twice; one of 7 leaves a remainder of 1 and
        // is refused.
        if (size % source != 0) return false;
        out.repeats = size / source;
    }
    return true;
}

bool fitDestination(const Sheet& sheet, CellAddress first, CellAddress last, CellAddress start, CellAddress end,
                    Extent& rows, Extent& cols) {
    // start and end may be any two opposite corners of the selection, so each dimension is sorted
    // by itself. The paste is refused unless both dimensions fit.
    const GlobalFormat& g = sheet.cells.sheetDefaults();
    const std::int64_t sourceRows = std::int64_t{rowOfAddress(last)} - rowOfAddress(first) + 1;
    const std::int64_t sourceCols = std::int64_t{colOfAddress(last)} - colOfAddress(first) + 1;
    const std::int64_t startRow = std::min(rowOfAddress(start), rowOfAddress(end));
    const std::int64_t endRow = std::max(rowOfAddress(start), rowOfAddress(end));
    const std::int64_t startCol = std::min(colOfAddress(start), colOfAddress(end));
    const std::int64_t endCol = std::max(colOfAddress(start), colOfAddress(end));
    return fitDimension(startRow, endRow, g.numRows, sourceRows, rows) &&
           fitDimension(startCol, endCol, g.numCols, sourceCols, cols);
}

// Clamps each coordinate to maxCoord, which suits the far corner of an area. For a single cell it
// would name a different cell, so callers check the bounds first.
CellAddress cellAt(std::int64_t row, std::int64_t col) {
    return makeAddress(static_cast<std::uint32_t>(std::min<std::int64_t>(row, maxCoord)),
                       static_cast<std::uint32_t>(std::min<std::int64_t>(col, maxCoord)));
}

// first..last: the cells the paste may have changed.
void finishPaste(Sheet& sheet, bool grew, CellAddress first, CellAddress last) {
    const bool automatic = sheet.getGlobalFormat()->autoRecalc != 0;
    sheet.redrawGraphsOver(first, last);
    // The row and column starts are rebuilt before the bridge hears of the change, so that
    // whatever it looks up then is already up to date.
    if (grew) {
        sheet.cells.rowSizes().recalcStarts();
        sheet.cells.columnSizes().recalcStarts();
        if (sheet.bridge) sheet.bridge->sheetChanged();
    } else if (!automatic) {
        if (sheet.bridge) sheet.bridge->redrawAll();
    }
    // Works out the formulas that pasteCells only marked stale when recalculation is automatic, so
    // it has to come after the cells are in place.
    if (automatic) sheet.doRecalc();
    sheet.setChanged(1);
}

// The destination is the left operand: 10 with a pasted 4 subtracted gives 6.
double combine(double destination, double pasted, int operation) {
    switch (operation) {
    case kPasteAdd: return destination + pasted;
    case kPasteSubtract: return destination - pasted;
    case kPasteMultiply: return destination * pasted;
    // Dividing by a pasted zero leaves the destination as it was, as does an unknown operation.
    case kPasteDivide: return pasted == 0.0 ? destination : destination / pasted;
    default: return destination;
    }
}

// Dates count as numbers here, so pasted arithmetic works on them too.
bool holdsNumber(const ACell& cell) {
    return cell.getValueType() == kValueNumber || cell.getValueType() == kValueDate;
}

// Copies every scratch cell to each of its places in the destination. The scratch cells are
// changed on the way and the last copy may empty them, so an archive can be pasted only once.
void pasteCells(Sheet& sheet, ReadArchive& archive, const Extent& rows, const Extent& cols, int mode,
                int operation, bool& grew) {
    Cells& store = sheet.cells;
    GlobalFormat& g = store.sheetDefaults();
    // The distance from a source cell to its first copy. With source rows 2 to 3 and a destination
    // starting at row 10 it is 8; the second copy adds the source size of 2, so row 3 goes to row
    // 13.
    const std::int64_t rowOffset = rows.start - rowOfAddress(archive.first);
    const std::int64_t colOffset = cols.start - colOfAddress(archive.first);
    // Only these modes take away what stood in the destination; formats and arithmetic work on the
    // cells there.
    const bool replaces = mode == kPasteAll || mode == kPasteValues;
    const bool automatic = g.autoRecalc != 0;
    if (replaces) {
        // Marks every cell to be kept, then those in the destination to be dropped; the other
        // order would undo the second step. Pasted cells are marked to be kept again below, so
        // what compressDumped drops is the old cells that no pasted cell replaced.
        store.setAllToKeep();
        store.setRangeToDump(cellAt(rows.start, cols.start),
                             cellAt(rows.start + rows.source * rows.repeats - 1,
                                    cols.start + cols.source * cols.repeats - 1));
    }
    // Pairs the archive's fonts with those of the sheet's store, for getMatch below. Without a
    // font record every cell gets font 0.
    if (archive.hasFonts) archive.fonts.calcMatches(store.fonts());

    for (std::size_t i = 0; i < archive.cells.size(); ++i) {
        ACell& temp = archive.cells[i];
        const int font = archive.hasFonts ? archive.fonts.getMatch(archive.fontNums[i]) : 0;
        if (temp.getFormat().fontNum != font) {
            Format format = temp.getFormat();
            format.fontNum = font;
            temp.setFormat(format);
        }
        // Done once on the scratch cell, after its font is set, so that each copy made below is
        // already cut down to what the mode pastes.
        if (mode == kPasteValues) temp.convertToValue();
        if (mode == kPasteFormats) temp.zapToFormat();
        // A source cell without a number has nothing to combine, so its destination cells are
        // neither changed nor created.
        if (mode == kPasteArithmetic && !holdsNumber(temp)) continue;

        for (std::int64_t r = 0; r < rows.repeats; ++r) {
            for (std::int64_t c = 0; c < cols.repeats; ++c) {
                const std::int64_t dr = rowOffset + rows.source * r;
                const std::int64_t dc = colOffset + cols.source * c;
                const std::int64_t row = std::int64_t{rowOfAddress(temp.address)} + dr;
                const std::int64_t col = std::int64_t{colOfAddress(temp.address)} + dc;
                // Copies past the edge of the sheet are dropped before they can make it grow. If
                // the last copy is among them, the scratch cell keeps its contents and ReadArchive
                // frees them.
                if (row < 0 || row > maxCoord || col < 0 || col > maxCoord) continue;
                const CellAddress at = cellAt(row, col);
                growToHold(g, row, col, grew);
                if (mode == kPasteArithmetic) {
                    ACell* cell = store.findCell(at);
                    // An empty destination counts as 0: adding a pasted 5 gives 5, subtracting it
                    // gives -5.
                    if (!cell) {
                        cell = store.newCell(at);
                        cell->setNumber(0.0);
                    }
                    // A formula or a value that is no number is left as it stands, so arithmetic
                    // never replaces a formula by its result.
                    if (holdsNumber(*cell) && !cell->hasFormula())
                        cell->setNumber(combine(cell->value().number, temp.value().number, operation));
                    continue;
                }
                if (mode == kPasteFormats) {
                    ACell* cell = store.newCell(at);
                    cell->setFormat(temp.getFormat());
                    cell->resetBleed();
                    // The shown text depends on the display format, so it is made again once the
                    // new format is set.
                    cell->setDisplayString(cell->getFormat().displayFormat);
                    continue;
                }
                // The copy is made in its place (what stood there goes with
                // the drop marks' cycle or is overwritten here).
                ACell* cell = store.newCell(at);
                if (!cell) continue;
                // The last copy takes the scratch cell's contents over.
                if (r + 1 == rows.repeats && c + 1 == cols.repeats)
                    cell->grabFrom(&temp);
                else
                    cell->copyFrom(&temp);
                // The address and the keep mark are set after the copy, so that nothing brought
                // along from the scratch cell can replace them. Without the mark, compressDumped
                // would drop the new cell.
                cell->address = at;
                cell->theFlags.setKeep(1);
                // A copy put back where it came from (an undo) keeps its
                // formula's text as it stands. The store is told of the
                // moved references once, after the last cell.
                if (dr != 0 || dc != 0)
                    cell->input().offsetBy(static_cast<int>(dr), static_cast<int>(dc), archive.first, archive.last, 0, 1);
                if (cell->hasFormula()) {
                    store.addFormulaCell(cell);
                    // With automatic recalculation the whole sheet is
                    // recalculated once the paste is done.
                    if (automatic) {
                        cell->setRecalc(kRecalcStale);
                    } else {
                        // With manual recalculation the pasted formula alone is worked out, so
                        // that it has a value to show; other formulas wait for the user.
                        cell->executeRpn(&store, 1);
                        cell->setDisplayString(cell->getFormat().displayFormat);
                    }
                }
            }
        }
    }
    // Must wait until every copy has its keep mark. The other modes set no drop marks and so skip
    // it.
    if (replaces) store.compressDumped();
    store.noteStructureChanged();
}

// For the pastes of values, formats and arithmetic, which take cell data from the general
// pasteboard only; empty when it has none.
std::optional<ByteBuffer> archiveOnGeneralBoard() {
    return Pasteboard::general().dataForType(TbCellPboardType);
}

// Separators (tab, LF, CR) of the "TbAsciiType" entry, counting to three.
int separatorsOfAscii(const ByteBuffer& entry) {
    TypedUnarchiver unarchiver(entry);
    const ByteView text = unarchiver.decodeDataView();
    int count = 0;
    for (const std::uint8_t c : text) {
        // CR LF counts as two, so one line with a tab and a CR LF end already reaches three.
        if (c == '\t' || c == '\n' || c == '\r') ++count;
        if (count >= 3) break;
    }
    return count;
}

// True means that text was found and handed to pasteText, even if it was empty and no cell
// changed.
bool pasteStringEntry(Sheet& sheet, CellAddress start, CellAddress end, const Pasteboard& board) {
    const std::optional<std::string> text = board.stringForType(kStringPboardType);
    if (!text) {
        documentAlert("Paste Failed", "Unable to get data from pasteboard");
        return false;
    }
    pasteText(sheet, start, end, *text);
    return true;
}

}  // namespace

// Returns 1 when the paste went through and 0 when it was refused. Each refusal comes before
// pasteCells, so the sheet's own cells are still as they were.
char readTbCellData(Sheet& sheet, CellAddress start, CellAddress end, const ByteBuffer& data, int mode,
                    int operation) {
    ReadArchive archive;
    try {
        readArchive(sheet, data, archive);
    } catch (const ArchiveError&) {
        documentAlert(kPasteTitle, "Cannot Paste the range. Invalid pasteboard data", "OK");
        return 0;
    }
    // Anything but the default button stops the paste. With no alert handler the answer is
    // kDocumentAlertNone, so such an archive is then refused.
    if (archive.versionClear &&
        documentAlert(kPasteTitle, "Data Source Version Differs From Receiver. Paste Anyway?", "OK", "Cancel") !=
            kDocumentAlertDefault)
        return 0;
    bool grew = false;
    CellAddress changedFirst = CellAddress::none(), changedLast = CellAddress::none();
    // An archive without a range cannot hold cells, since readCells refuses them. Nothing is
    // pasted then, the changed area stays none, and the paste still counts as done.
    if (archive.hasRange) {
        Extent rows, cols;
        if (!fitDestination(sheet, archive.first, archive.last, start, end, rows, cols)) {
            documentAlert(kPasteTitle, "Cannot Paste the range because the sizes do not match", "\tOK");
            return 0;
        }
        pasteCells(sheet, archive, rows, cols, mode, operation, grew);
        changedFirst = cellAt(rows.start, cols.start);
        changedLast = cellAt(rows.start + rows.source * rows.repeats - 1, cols.start + cols.source * cols.repeats - 1);
    }
    finishPaste(sheet, grew, changedFirst, changedLast);
    return 1;
}

// Enters text field by field, a tab moving one column right and a line end moving to the next row.
// From a single cell the text spreads as far as it goes; in a larger selection the fields outside
// it are not entered.
void pasteText(Sheet& sheet, CellAddress start, CellAddress end, std::string_view input) {
    const std::string converted = textAsUtf8(input);
    const std::string_view text(converted);
    GlobalFormat& g = sheet.cells.sheetDefaults();
    const bool single = plainAddress(start) == plainAddress(end);
    const std::int64_t startRow = std::min(rowOfAddress(start), rowOfAddress(end));
    const std::int64_t startCol = std::min(colOfAddress(start), colOfAddress(end));
    const std::int64_t lastRow = std::max(rowOfAddress(start), rowOfAddress(end));
    const std::int64_t lastCol = std::max(colOfAddress(start), colOfAddress(end));
    std::int64_t row = startRow;
    std::int64_t col = startCol;
    bool grew = false;
    // -1 means that no field has been placed yet; finishPaste then gets none as the far corner.
    std::int64_t lastTouchedRow = -1, lastTouchedCol = -1;
    std::string field;
    std::size_t pos = 0;
    // With "a", tab, "b", LF pasted at row 2, column 3, a goes to column 3 and b to column 4. The
    // LF moves on to row 3, where the empty field at the end of the text stops the loop.
    while (pos <= text.size()) {
        field.clear();
        char ender = '\0';
        for (; pos < text.size(); ++pos) {
            const char c = text[pos];
            if (c == '\t' || c == '\n' || c == '\r') {
                ender = c;
                break;
            }
            // Other control characters are dropped. The cast matters where char is signed: the
            // bytes of non-ASCII UTF-8 characters would be negative and dropped as well.
            if (static_cast<unsigned char>(c) >= 32) field.push_back(c);
        }
        const bool atEnd = pos >= text.size();
        // The text's own last line end (or tab) leaves no field after it.
        if (atEnd && field.empty()) break;
        if (row <= maxCoord && col <= maxCoord) {
            if (single || (row <= lastRow && col <= lastCol)) {
                const CellAddress at = cellAt(row, col);
                // An empty field strips a cell that is already there down to its format, and makes
                // no cell where there is none.
                if (field.empty()) {
                    if (ACell* cell = sheet.cells.findCell(at)) cell->zapToFormat();
                } else if (ACell* cell = sheet.cells.newCell(at)) {
                    cell->setString(field.c_str(), 0, nullptr, nullptr, &sheet.cells, 0);
                }
            }
            growToHold(g, row, col, grew);
            lastTouchedRow = std::max(lastTouchedRow, row);
            lastTouchedCol = std::max(lastTouchedCol, col);
        }
        if (atEnd) break;
        if (ender == '\t') {
            ++col;
        } else {
            ++row;
            // Each row starts again at the left edge of the selection, not at column 0.
            col = startCol;
        }
        ++pos;
    }
    finishPaste(sheet, grew, cellAt(startRow, startCol),
                lastTouchedRow < 0 ? CellAddress::none() : cellAt(lastTouchedRow, lastTouchedCol));
}

namespace {

// Both stay null until installed; a graph on the pasteboard is then not pasted, and copying a
// graph does nothing.
GraphPasteRoutine graphPasteRoutine = nullptr;
GraphCopyRoutine graphCopyRoutine = nullptr;

}  // namespace

// Returns the routine it replaces, so that a caller can put it back afterwards.
GraphPasteRoutine setGraphPasteRoutine(GraphPasteRoutine routine) {
    const GraphPasteRoutine previous = graphPasteRoutine;
    graphPasteRoutine = routine;
    return previous;
}

GraphCopyRoutine setGraphCopyRoutine(GraphCopyRoutine routine) {
    const GraphCopyRoutine previous = graphCopyRoutine;
    graphCopyRoutine = routine;
    return previous;
}

void copyGraphToPasteboard(Sheet& sheet, int graphNumber) {
    if (graphCopyRoutine) graphCopyRoutine(sheet, graphNumber);
}

// The board's own order of types decides, and the first one that can be used ends the search. A
// null board means the general pasteboard. Returns 1 when the paste is taken as done, 0 when
// nothing was pasted.
int pasteRangeFrom(Sheet& sheet, CellAddress start, CellAddress end, Pasteboard* board) {
    Pasteboard& from = board ? *board : Pasteboard::general();
    for (const std::string& type : from.types()) {
        if (type == TbGraphPboardType) {
            const std::optional<ByteBuffer> data = from.dataForType(type);
            if (!data) {
                documentAlert("Paste Failed", "Unable to get data from pasteboard");
                return 0;
            }
            return graphPasteRoutine ? graphPasteRoutine(sheet, *data) : 0;
        }
        if (type == TbCellPboardType) {
            const std::optional<ByteBuffer> data = from.dataForType(type);
            if (!data) {
                documentAlert("Paste Failed", "Unable to get data from pasteboard");
                return 0;
            }
            return readTbCellData(sheet, start, end, *data, kPasteAll, 0);
        }
        if (type == TbAsciiPboardType) {
            const std::optional<ByteBuffer> data = from.dataForType(type);
            int separators = 0;
            // An entry that cannot be decoded counts as having no separators, so the search moves
            // on to the next type without an alert.
            try {
                if (data) separators = separatorsOfAscii(*data);
            } catch (const ArchiveError&) {
                separators = 0;
            }
            if (!data) {
                documentAlert("Paste Failed", "Unable to get data from pasteboard");
                return 0;
            }
            // The entry only serves to judge whether the text is a table; what gets pasted is the
            // plain string. With fewer than three separators the later types have their turn, and
            // a string among them is still pasted.
            if (separators >= 3) return pasteStringEntry(sheet, start, end, from) ? 1 : 0;
            continue;
        }
        if (type == kStringPboardType) return pasteStringEntry(sheet, start, end, from) ? 1 : 0;
        // A picture reached before any usable type ends the search with the sheet unchanged, yet
        // is reported as handled.
        if (type == kPostScriptPboardType || type == kTIFFPboardType) return 1;
    }
    return 0;
}

// Returns 0 without an alert when the general pasteboard holds no cell data. The last argument is
// an operation, which is read only for arithmetic.
int pasteValueRange(Sheet& sheet, CellAddress start, CellAddress end) {
    const std::optional<ByteBuffer> data = archiveOnGeneralBoard();
    return data ? readTbCellData(sheet, start, end, *data, kPasteValues, 0) : 0;
}

int pasteFormatRange(Sheet& sheet, CellAddress start, CellAddress end) {
    const std::optional<ByteBuffer> data = archiveOnGeneralBoard();
    return data ? readTbCellData(sheet, start, end, *data, kPasteFormats, 0) : 0;
}

// The operation goes through to combine, which leaves the destination numbers alone when it does
// not know it.
int pasteAddRange(Sheet& sheet, CellAddress start, CellAddress end, int operation) {
    const std::optional<ByteBuffer> data = archiveOnGeneralBoard();
    return data ? readTbCellData(sheet, start, end, *data, kPasteArithmetic, operation) : 0;
}

// Sets areaEnd to the far corner of what a paste from this board would cover, never less than the
// selection itself. It only reads the sheet and the board.
void pasteArea(Sheet& sheet, CellAddress start, CellAddress end, Pasteboard* board, CellAddress& areaEnd) {
    Pasteboard& from = board ? *board : Pasteboard::general();
    const GlobalFormat& g = sheet.cells.sheetDefaults();
    const std::int64_t startRow = std::min(rowOfAddress(start), rowOfAddress(end));
    const std::int64_t startCol = std::min(colOfAddress(start), colOfAddress(end));
    std::int64_t farRow = std::max(rowOfAddress(start), rowOfAddress(end));
    std::int64_t farCol = std::max(colOfAddress(start), colOfAddress(end));
    // Whole rows or columns are cut back to the sheet's size, by the same rule as in fitDimension.
    if (farRow >= maxCoord) farRow = std::max(startRow, std::int64_t{g.numRows} - 1);
    if (farCol >= maxCoord) farCol = std::max(startCol, std::int64_t{g.numCols} - 1);
    // Only ever moves the far corner outward, and not past the last coordinate.
    const auto widen = [&](std::int64_t row, std::int64_t col) {
        farRow = std::max(farRow, std::min<std::int64_t>(row, maxCoord));
        farCol = std::max(farCol, std::min<std::int64_t>(col, maxCoord));
    };
    for (const std::string& type : from.types()) {
        if (type == TbCellPboardType) {
            const std::optional<ByteBuffer> data = from.dataForType(type);
            if (!data) break;
            try {
                TypedUnarchiver unarchiver = TypedUnarchiver::viewing(ByteView(*data));
                readBOF(unarchiver);
                while (!unarchiver.atEnd()) {
                    const std::uint32_t kind = unarchiver.decodeUInt();
                    unarchiver.decodeUInt();
                    const ByteView body = unarchiver.decodeDataView();
                    // Font and cell records are passed over undecoded, since the range alone fixes
                    // the size.
                    if (kind != kArchiveRangeRecord) continue;
                    ReadArchive range;
                    // Uses the checks of the real paste, so damaged corners raise ArchiveError
                    // here too and the area stays the selection.
                    readRange(body, range);
                    Extent rows, cols;
                    if (fitDestination(sheet, range.first, range.last, start, end, rows, cols))
                        widen(rows.start + rows.source * rows.repeats - 1,
                              cols.start + cols.source * cols.repeats - 1);
                    break;
                }
            } catch (const ArchiveError&) {
            }
            // Cell data settles the matter even when it is unreadable or does not fit, because
            // pasteRangeFrom would go no further either.
            break;
        }
        // Passed over because the text that gets pasted is the string entry, which is measured
        // below.
        if (type == TbAsciiPboardType) continue;
        if (type == kStringPboardType) {
            const std::optional<std::string> text = from.stringForType(type);
            // In a larger selection text is not entered beyond the selection, so the area is
            // already right.
            if (!text || plainAddress(start) != plainAddress(end)) break;
            std::int64_t row = startRow, col = startCol;
            for (std::size_t i = 0; i < text->size(); ++i) {
                const char c = (*text)[i];
                if (c == '\t') {
                    ++col;
                } else if (c == '\n' || c == '\r') {
                    // A line end that closes the text starts no further row, as in pasteText.
                    if (i + 1 == text->size()) break;
                    ++row;
                    col = startCol;
                } else {
                    continue;
                }
                // Row and column are widened separately: "a", tab, "b", LF, "c" from row 2, column
                // 3 reaches column 4 and then row 3, so the far corner is row 3, column 4.
                widen(row, col);
            }
            break;
        }
        if (type == kPostScriptPboardType || type == kTIFFPboardType) break;
    }
    areaEnd = cellAt(farRow, farCol);
}

}  // namespace vorn
