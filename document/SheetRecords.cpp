/*
 * Saves a sheet as a run of typed records and loads it back, refusing records that contradict one
 * another. Loading passes the store's records through a reader that checks each one, gathers row
 * headers outside the store while RowCellsDecoder decodes their cells, and hands the rows over
 * together once the end record is met and the totals agree. Saving works out counts and spans from
 * the sorted cells, so that they pass those checks. The field order in each writing function must
 * match that of its reader. Damage is raised as ArchiveError, and the loader puts the name of the
 * sheet in front of the message.
 */
#include "document/SheetRecords.h"

#include "document/RowCellsDecoder.h"
#include "document/VornArchiver.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace {

// Marked noreturn, so that a case in take that ends with it needs neither return nor break.
[[noreturn]] void damaged(const std::string& what) { throw ArchiveError(what); }

std::string typeName(std::uint32_t type) { return "record " + std::to_string(type); }

// An address a sheet can hold (absolute marks allowed) or the no-cell value.
bool isAddressOrNone(CellAddress address) {
    // The no-cell value is let through before the words are looked at; any other address needs the
    // top bit clear in both. A row word of 5 passes, one of 0x80000005 does not.
    return address.isNone() || ((address.rowWord() & 0x80000000u) == 0 && (address.colWord() & 0x80000000u) == 0);
}

// What names the field at the start of the message. The caller gets either the no-cell value or an
// address with both top bits clear, and has to tell the two apart itself where it matters.
CellAddress decodeAddress(TypedUnarchiver& unarchiver, const char* what) {
    const CellAddress address{unarchiver.decodeDoubleBits()};
    if (!isAddressOrNone(address)) damaged(std::string(what) + " is no cell address");
    return address;
}

// Called after the last field is read: bytes left over mean that the record does not have the
// layout just read.
void requireEnd(const TypedUnarchiver& unarchiver, const char* what) {
    if (!unarchiver.atEnd()) damaged(std::string(what) + " has fields after its last one");
}

// The reference returned points into the caller's optional, which must outlive its use.
const ByteBuffer& requireBody(const std::optional<ByteBuffer>& body, std::uint32_t type) {
    if (!body) damaged(typeName(type) + " has no body");
    return *body;
}

// Record 8.
ByteBuffer writeSheetRecord(const Sheet& sheet) {
    TypedArchiver archiver;
    archiver.encodeUShort(sheet.sheetKey);
    archiver.encodeDoubleBits(sheet.currentCell.bits);
    archiver.encodeInt(sheet.changed);
    archiver.encodeInt(sheet.pageLayoutOffer);
    archiver.encodeInt(sheet.reservedWord);
    archiver.encodeInt(sheet.recalculating);
    archiver.encodeDoubleBits(sheet.rangeStart.bits);
    archiver.encodeDoubleBits(sheet.rangeEnd.bits);
    // A sheet without a name is written with an empty one, and so comes back with an empty name
    // rather than none.
    archiver.encodeString(sheet.name.value_or(std::string()));
    return archiver.takeData();
}

// The recalculating flag is the state of a recalculation running while the
// sheet was written; taken over, it would make the loaded sheet drop every
// recalculation asked of it.
void readSheetRecord(const ByteBuffer& body, Sheet& sheet) {
    TypedUnarchiver unarchiver = TypedUnarchiver::viewing(body);
    const std::uint16_t key = unarchiver.decodeUShort();
    const CellAddress current = decodeAddress(unarchiver, "the current cell");
    const int changed = unarchiver.decodeInt();
    const int pageLayoutOffer = unarchiver.decodeInt();
    const int reserved = unarchiver.decodeInt();
    unarchiver.decodeInt();  // recalculating
    const CellAddress first = decodeAddress(unarchiver, "the current range");
    const CellAddress last = decodeAddress(unarchiver, "the current range");
    std::string name = unarchiver.decodeString();
    requireEnd(unarchiver, "the sheet record");
    // Either both corners are no-cell, meaning no range, or neither is.
    if (first.isNone() != last.isNone()) damaged("the current range has only one corner");
    if (name.find('\0') != std::string::npos) damaged("the sheet's name holds a zero byte");

    // Nothing is assigned until every check has passed, so a damaged record leaves the sheet as it
    // was.
    sheet.sheetKey = key;
    sheet.currentCell = current;
    sheet.changed = changed;
    sheet.pageLayoutOffer = pageLayoutOffer;
    sheet.reservedWord = reserved;
    sheet.recalculating = 0;
    sheet.rangeStart = first;
    sheet.rangeEnd = last;
    sheet.name = std::move(name);
}

// Record 28.
ByteBuffer writePrintSettingsRecord(const PageSetup& page) {
    TypedArchiver archiver;
    archiver.encodeFloat(page.printScale);
    archiver.encodeFloat(page.paperX);
    archiver.encodeFloat(page.paperY);
    archiver.encodeFloat(page.paperWidth);
    archiver.encodeFloat(page.paperHeight);
    archiver.encodeFloat(page.leftBound);
    archiver.encodeFloat(page.rightBound);
    archiver.encodeFloat(page.topBound);
    archiver.encodeFloat(page.bottomBound);
    for (const auto* text : {&page.topText, &page.bottomText}) {
        // The flag keeps an absent text apart from an empty one: absent is a lone 0, empty is a 1
        // followed by an empty string.
        archiver.encodeInt(text->has_value() ? 1 : 0);
        if (text->has_value()) archiver.encodeString(**text);
    }
    archiver.encodeInt(page.pageFlag);
    for (const CellAddress& address : page.titleRanges) archiver.encodeDoubleBits(address.bits);
    return archiver.takeData();
}

// Refuses infinities as well as NaN, so the comparisons made on these values later are meaningful.
float decodeFinite(TypedUnarchiver& unarchiver, const char* what) {
    const float value = unarchiver.decodeFloat();
    if (!std::isfinite(value)) damaged(std::string("the print settings' ") + what + " is not a number");
    return value;
}

void readPrintSettingsRecord(const ByteBuffer& body, PageSetup& into) {
    TypedUnarchiver unarchiver = TypedUnarchiver::viewing(body);
    // Read into a copy, so that a throw halfway leaves the settings untouched; starting from the
    // present ones keeps whatever the record does not carry.
    PageSetup page = into;
    page.printScale = decodeFinite(unarchiver, "scale");
    page.paperX = decodeFinite(unarchiver, "paper origin");
    page.paperY = decodeFinite(unarchiver, "paper origin");
    page.paperWidth = decodeFinite(unarchiver, "paper width");
    page.paperHeight = decodeFinite(unarchiver, "paper height");
    page.leftBound = decodeFinite(unarchiver, "left bound");
    page.rightBound = decodeFinite(unarchiver, "right bound");
    page.topBound = decodeFinite(unarchiver, "top bound");
    page.bottomBound = decodeFinite(unarchiver, "bottom bound");
    if (!(page.printScale > 0.0f)) damaged("the print scale is not above 0");
    if (!(page.paperWidth > 0.0f) || !(page.paperHeight > 0.0f)) damaged("the paper has no size");
    for (auto* text : {&page.topText, &page.bottomText}) {
        const int has = unarchiver.decodeInt();
        // A flag other than 0 or 1 means the fields are out of step, and what follows could not be
        // read as a string or an int with any confidence.
        if (has != 0 && has != 1) damaged("a header or footer flag is " + std::to_string(has));
        if (has) {
            std::string read = unarchiver.decodeString();
            if (read.find('\0') != std::string::npos) damaged("a header or footer text holds a zero byte");
            *text = std::move(read);
        } else {
            text->reset();
        }
    }
    page.pageFlag = unarchiver.decodeInt();
    for (CellAddress& address : page.titleRanges) address = decodeAddress(unarchiver, "a print range");
    requireEnd(unarchiver, "the print settings");
    into = std::move(page);
}

// Record 26 and each record 27.
struct RowTable {
    // The row headers that must follow: readRow refuses one more than this, finish refuses fewer.
    int count = 0;
    // The room recorded for the store's list of rows, passed on to adoptRows; never below count
    // once checked.
    int capacity = 0;
    // The row numbers of the first and last rows, compared with the headers read only when there
    // are any.
    int lowest = 0;
    int highest = 0;
};

ByteBuffer writeInts(std::initializer_list<int> values) {
    TypedArchiver archiver;
    for (int value : values) archiver.encodeInt(value);
    return archiver.takeData();
}

// The cells read so far belong to no store yet: they are freed here unless
// the store takes them over.
struct PendingRows {
    // In strictly rising row order, which readRow enforces. A header goes in without cells, and
    // takeRow fills them in later.
    std::vector<_rowHeader> rows;
    std::vector<int> capacities;  // as recorded, beside rows
    PendingRows() = default;
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;
    // Cells are freed by hand, including those of rows already filled when a later record turns
    // out damaged. Once finish has handed the rows over, the list is empty and nothing is freed
    // here.
    ~PendingRows() {
        for (auto& header : rows)
            for (auto& cell : header.cells) cell.free();
    }
};

// Reads one store, from its first record to its end record. It serves for a single run, as the
// flags, the row table and the capacities are not reset. The decoder's callback holds this, so the
// reader must stay where it was made.
class StoreReader {
public:
    StoreReader(Cells& cells, VornArchiver& archiver) : cells_(cells), archiver_(archiver) {}

    // A row header is dealt with by readRow, which also reads the cells record behind it. Any
    // other record first waits for the queued rows to be taken in, and only then is acted on.
    void run() {
        for (;;) {
            std::uint32_t type = 0;
            std::optional<ByteBuffer> body;
            // Rows are read ahead of their taking in: a fault met reading on
            // is raised only once the rows before it are in, so that the
            // first fault in the file is the one told.
            try {
                if (archiver_.atEnd()) damaged("the file ends inside the sheet's store");
                body = archiver_.readARecord(type);
                if (type == kRowHeaderRecord) {
                    readRow(requireBody(body, type));
                    continue;
                }
            } catch (...) {
                // If an earlier row is at fault, takeAll raises that fault and it replaces the one
                // caught. If the one caught came from taking in a row, the decoder takes in no
                // more rows and the original goes on.
                rows_.takeAll();
                throw;
            }
            // The rows read before this record are settled before it changes the store or is
            // itself refused, and finish needs all of them filled.
            rows_.takeAll();
            if (type == kStoreEndRecord) {
                if (body) damaged("the store's end record has a body");
                finish();
                return;
            }
            take(type, body);
        }
    }

private:
    // For records that may come a single time. Formats and graphs may repeat, so they do not pass
    // through here.
    void once(std::uint32_t type, bool& seen) {
        if (seen) damaged(typeName(type) + " appears twice in one sheet");
        seen = true;
    }

    void take(std::uint32_t type, std::optional<ByteBuffer>& body) {
        switch (type) {
        case kGraphRecord:
            cells_.readGraph(ByteView(requireBody(body, type)), &cells_.fonts());
            return;
        case kGlobalFormatRecord: {
            once(type, seenDefaults_);
            GlobalFormat& defaults = cells_.sheetDefaults();
            defaults.readGlobalFormatRecord(requireBody(body, type));
            if (defaults.numRows < 1 || defaults.numCols < 1) damaged("the sheet has no rows or no columns");
            return;
        }
        case kFontRecord:
            once(type, seenFonts_);
            if (!cells_.fonts().readFontRecord(requireBody(body, type))) damaged("the font table is damaged");
            return;
        case kFormatRecord: {
            Format format;
            format.readFormatRecord(requireBody(body, type));
            cells_.addUniqueFormat(format);
            return;
        }
        case kRowSizeRecord:
            once(type, seenRowSizes_);
            readSizes(requireBody(body, type), cells_.rowSizes(), kRowAxis);
            return;
        case kColumnSizeRecord:
            once(type, seenColumnSizes_);
            readSizes(requireBody(body, type), cells_.columnSizes(), kColumnAxis);
            return;
        case kRowTableRecord:
            once(type, seenRowTable_);
            readRowTable(requireBody(body, type));
            return;
        case kPrintSettingsRecord:
            once(type, seenPrintSettings_);
            readPrintSettingsRecord(requireBody(body, type), cells_.pageSetup());
            return;
        case kRowCellsRecord:
            // readRow consumes the cells record together with its header, so one that arrives here
            // has no header in front of it.
            damaged("the cells of a row come without their row header");
        default:
            // Every record of a store has its place; anything else inside
            // one means the records around it cannot be trusted either.
            damaged(typeName(type) + " stands among the store's records");
        }
    }

    // The engine's reader takes the axis from the record; a row table must
    // stay a row table.
    static void readSizes(const ByteBuffer& body, Size& table, int axis) {
        // The probe has its own reading position: it skips the first int and checks the second,
        // the axis, before the table is touched. readSizeRecord then reads the same body from its
        // start.
        TypedUnarchiver probe = TypedUnarchiver::viewing(body);
        probe.decodeInt();
        if (probe.decodeInt() != axis) damaged("a size table is stored for the other axis");
        table.readSizeRecord(body);
    }

    void readRowTable(const ByteBuffer& body) {
        TypedUnarchiver unarchiver = TypedUnarchiver::viewing(body);
        table_.count = unarchiver.decodeInt();
        table_.capacity = unarchiver.decodeInt();
        table_.lowest = unarchiver.decodeInt();
        table_.highest = unarchiver.decodeInt();
        requireEnd(unarchiver, "the row table");
        // Rows are numbered from 0 to maxCoord, so there can be maxCoord + 1 of them at most.
        if (table_.count < 0 || table_.count > maxCoord + 1)
            damaged("the row table claims " + std::to_string(table_.count) + " rows");
        if (table_.capacity < table_.count || table_.capacity > maxCoord + 1)
            damaged("the row table's capacity " + std::to_string(table_.capacity) + " does not fit its " +
                    std::to_string(table_.count) + " rows");
        // Only the range is checked here, since the rows are yet to come; finish compares the
        // numbers with them. An empty table is written with 0 for both, which passes.
        if (table_.lowest < 0 || table_.lowest > maxCoord || table_.highest < 0 || table_.highest > maxCoord)
            damaged("the row table's lowest or highest row is no row of a sheet");
        // The count is only a claim of the file, so the room set aside at once is capped; beyond
        // that the list grows with the headers really read.
        pending_.rows.reserve(std::min<std::size_t>(static_cast<std::size_t>(table_.count), kTrustedCountReserve));
    }

    // Checks a row header, reads the cells record that must follow it and queues that record for
    // decoding. The cells themselves are checked later, in takeRow.
    void readRow(const ByteBuffer& body) {
        if (!seenRowTable_) damaged("a row header comes before the row table");
        // Tested before the header is added: with a count of 2, the third header is the one
        // refused.
        if (static_cast<int>(pending_.rows.size()) >= table_.count)
            damaged("more row headers than the row table's " + std::to_string(table_.count));

        TypedUnarchiver unarchiver = TypedUnarchiver::viewing(body);
        _rowHeader header;
        header.row = unarchiver.decodeInt();
        const int count = unarchiver.decodeInt();
        const int capacity = unarchiver.decodeInt();
        const int lowestColumn = unarchiver.decodeInt();
        const int highestColumn = unarchiver.decodeInt();
        requireEnd(unarchiver, "a row header");
        const std::string where = "row " + std::to_string(header.row);
        if (header.row < 0 || header.row > maxCoord) damaged(where + " is no row of a sheet");
        // Row numbers must rise strictly, so a repeated row is refused too: after row 7, both 7
        // and 6 are damage.
        if (!pending_.rows.empty() && header.row <= pending_.rows.back().row)
            damaged(where + " follows row " + std::to_string(pending_.rows.back().row));
        if (count < 0 || count > maxCoord + 1) damaged(where + " claims " + std::to_string(count) + " cells");
        // Even an empty row needs a capacity of 1 or more, which is the least that write puts out:
        // a count of 0 with capacity 0 is refused, with capacity 1 accepted.
        if (capacity < std::max(count, 1) || capacity > maxCoord + 1)
            damaged(where + "'s capacity " + std::to_string(capacity) + " does not fit its " +
                    std::to_string(count) + " cells");
        // An empty row has one accepted span, the pair that write gives it.
        if (count == 0 && (lowestColumn != kNoLowestColumn || highestColumn != 0))
            damaged(where + " has no cells but a column span");

        // The row's cells must come at once.
        if (archiver_.atEnd()) damaged("the file ends before the cells of " + where);
        // The slot counts as queued only after rowFilled. A throw before that leaves it out of the
        // batch, so it is neither decoded nor taken in.
        RowCellsDecoder::Row& row = rows_.nextRow();
        std::uint32_t type = 0;
        const bool withBody = archiver_.readARecordLent(type, row.record);
        if (type != kRowCellsRecord) damaged(where + "'s header is followed by " + typeName(type));
        if (!withBody) damaged(typeName(type) + " has no body");
        // A slot may have served an earlier row, and nextRow clears only its decoding results, so
        // each of these fields must be set anew. The index is the place the header gets just
        // below.
        row.index = pending_.rows.size();
        row.count = count;
        row.lowestColumn = lowestColumn;
        row.highestColumn = highestColumn;
        row.where = where;
        // The header and its capacity must be in place before rowFilled, which may start taking in
        // queued rows and look them up here.
        pending_.rows.push_back(std::move(header));
        pending_.capacities.push_back(capacity);
        rows_.rowFilled();
    }

    // The cells decoded are taken in, in order, into room of their own and
    // go into the row at once, so that the row's block is made once; cells
    // taken in before a fault are freed. The checks come in the order they
    // would reading the record here.
    void takeRow(RowCellsDecoder::Row& row) {
        // Found by index rather than by a kept pointer, because the list may have moved its
        // headers as more were added since the row was queued.
        _rowHeader& header = pending_.rows[row.index];
        const std::string& where = row.where;
        // Shared by all rows for its room, and empty on entry because Unclaimed clears it on every
        // way out.
        std::vector<ACell>& read = rowCells_;
        // Frees the cells taken in so far if a check throws. After a good row the list has been
        // cleared already, so there is nothing left to free.
        struct Unclaimed {
            std::vector<ACell>& cells;
            ~Unclaimed() {
                for (ACell& cell : cells) cell.free();
                cells.clear();
            }
        } unclaimed{read};
        read.reserve(std::min<std::size_t>(static_cast<std::size_t>(row.count), kTrustedCountReserve));
        for (ACell::DecodedRecord& decoded : row.cells) {
            ACell cell;
            cell.init(CellAddress::none());
            cell.takeDecodedRecord(&cells_, decoded);
            const bool inRow = rowOfAddress(cell.address) == static_cast<std::uint32_t>(header.row);
            // Columns must rise strictly, so the same column twice counts as out of order: after
            // column 3, another 3 is refused.
            const bool inOrder = read.empty() || colOfAddress(cell.address) > colOfAddress(read.back().address);
            if (!inRow || !inOrder) {
                // This cell is not in the list yet, so Unclaimed would not free it.
                cell.free();
                damaged(where + " holds a cell " + (inRow ? "out of column order" : "of another row"));
            }
            read.push_back(cell);
        }
        // Comes after the loop, so that a bad cell among the first ones is told before the excess.
        // With a count of 3 and four parts, three cells are taken in and then this raises.
        if (row.more) damaged(where + " holds more than its " + std::to_string(row.count) + " cells");
        // The cells before the fault have passed their checks by now. If the second of three parts
        // is bad, the first cell is taken in, then the fault is raised and that cell freed.
        if (row.fault) std::rethrow_exception(row.fault);
        // Reached when the record ended early without a fault: a count of 3 with two parts gives
        // "holds 2 of its 3 cells".
        if (static_cast<int>(read.size()) != row.count)
            damaged(where + " holds " + std::to_string(read.size()) + " of its " + std::to_string(row.count) +
                    " cells");
        // Should the append throw, the list still owns the cells and frees them. Clearing it
        // straight afterwards keeps them from being freed twice.
        header.cells.append(read.data(), read.size());
        read.clear();  // the row holds them now
        // The header works out its span from its cells, so this can be checked only once they are
        // in. On a throw here it is PendingRows that frees them.
        if (row.count > 0 &&
            (row.lowestColumn != header.lowestColumn() || row.highestColumn != header.highestColumn()))
            damaged(where + "'s column span does not match its cells");
    }

    // Makes the checks that need the whole store to have been read, then hands the rows over. None
    // reaches the store before all of the checks have passed.
    void finish() {
        const std::pair<bool, const char*> required[] = {
            {seenFonts_, "font table"},          {seenDefaults_, "sheet defaults"},
            {seenRowSizes_, "row sizes"},        {seenColumnSizes_, "column sizes"},
            {seenRowTable_, "row table"},        {seenPrintSettings_, "print settings"},
        };
        for (const auto& [seen, what] : required)
            if (!seen) damaged(std::string("the store has no ") + what);
        // Formats may come many times and have no flag, so their number is checked instead.
        if (cells_.formats().count() == 0) damaged("the store has no formats");
        // readRow has already refused any surplus, so a difference here means that rows are
        // missing.
        if (static_cast<int>(pending_.rows.size()) != table_.count)
            damaged("the row table claims " + std::to_string(table_.count) + " rows but " +
                    std::to_string(pending_.rows.size()) + " are stored");
        // The rows are in rising order, so the first and last hold the extremes. Without rows, the
        // recorded numbers are not looked at.
        if (!pending_.rows.empty() &&
            (table_.lowest != pending_.rows.front().row || table_.highest != pending_.rows.back().row))
            damaged("the row table's lowest and highest rows do not match its rows");

        cells_.adoptRows(std::move(pending_.rows), table_.capacity);
        // A moved-from vector need not be empty; clearing it makes sure that PendingRows does not
        // free cells the store now holds.
        pending_.rows.clear();
        // Capacities are matched by position, which relies on the store keeping the rows in the
        // order they were handed over.
        for (int i = 0; i < cells_.rowCount(); ++i)
            cells_.setRecordedCapacity(cells_.rowAt(i), pending_.capacities[static_cast<std::size_t>(i)]);
        // Pointers to formula cells are taken only now, from the cells as they lie in the store,
        // not from the pending rows.
        for (int i = 0; i < cells_.rowCount(); ++i)
            for (ACell& cell : cells_.rowAt(i).cells)
                if (cell.hasFormula()) cells_.addFormulaCell(&cell);
        cells_.rowSizes().recalcStarts();
        cells_.columnSizes().recalcStarts();
    }

    Cells& cells_;
    VornArchiver& archiver_;
    // All zeros until the row table is read; seenRowTable_ tells that state from a table of no
    // rows.
    RowTable table_;
    PendingRows pending_;
    std::vector<ACell> rowCells_;
    // Set by once, which refuses a second record of the kind, and read by finish, which refuses a
    // store lacking one.
    bool seenFonts_ = false;
    bool seenDefaults_ = false;
    bool seenRowSizes_ = false;
    bool seenColumnSizes_ = false;
    bool seenRowTable_ = false;
    bool seenPrintSettings_ = false;
    // Last, so that it is gone, its decoding stopped, before what it fills.
    RowCellsDecoder rows_{[this](RowCellsDecoder::Row& row) { takeRow(row); }};
};

// Frees a sheet being loaded unless it is handed out.
struct SheetUnderConstruction {
    // Null once the sheet has been handed out.
    Sheet* sheet;
    ~SheetUnderConstruction() {
        if (sheet) sheet->free();
    }
};

}  // namespace

SheetDataNotFound::SheetDataNotFound() : ArchiveError(kSheetDataNotFound) {}

SheetDataNotFound::~SheetDataNotFound() = default;

// The sheet may be reordered on the way, as write sorts cells that are out of order. The end
// record that initAndLoad expects behind the store is not written here, so it has to follow from
// the caller.
void SheetRecords::save(Sheet& sheet, VornArchiver& archiver) {
    archiver.writeARecord(writeSheetRecord(sheet), kSheetRecord);
    write(sheet.cells, archiver);
    // Cleared only after everything is written, so that a failed save leaves the sheet marked as
    // changed. The record itself carries the value from before the clearing.
    sheet.setChanged(0);
}

std::unique_ptr<Sheet> SheetRecords::initAndLoad(VornArchiver& archiver, WorkbookMgr* book, CellTexts texts) {
    // Peeked at rather than read, so that the lack of a sheet is told before any record is read.
    // The end of the file and a record of another type both give SheetDataNotFound, which is
    // thrown outside the try blocks below and keeps its type.
    const std::optional<std::uint32_t> next = archiver.peekRecordType();
    if (!next || *next != kSheetRecord) throw SheetDataNotFound();

    auto sheet = std::make_unique<Sheet>();
    sheet->init();
    // Declared after the sheet's owner and so destroyed before it: on a throw, free runs while the
    // sheet still exists.
    SheetUnderConstruction guard{sheet.get()};
    std::uint32_t type = 0;
    const std::optional<ByteBuffer> body = archiver.readARecord(type);
    try {
        // The sheet's name is not known until this succeeds, so an error here names the record
        // instead.
        readSheetRecord(requireBody(body, type), *sheet);
    } catch (const ArchiveError& error) {
        throw ArchiveError(std::string("in the sheet record: ") + error.what());
    }
    sheet->owningBook = book;
    // Asked for before the store is read, since the cells are taken in during that reading.
    if (texts == CellTexts::WhenJoined) sheet->cells.deferDisplayStrings();
    // Errors name the sheet, so that the user knows which one was lost.
    try {
        // Only ArchiveError gets the sheet's name; other exceptions, such as running out of
        // memory, pass through unchanged.
        read(sheet->cells, archiver, book);
        if (archiver.atEnd()) damaged("the file ends before the sheet's end record");
        const std::optional<ByteBuffer> end = archiver.readARecord(type);
        if (type != kSheetEndRecord) damaged("the store is followed by " + typeName(type) + ", not the sheet's end");
        if (end) damaged("the sheet's end record has a body");
    } catch (const ArchiveError& error) {
        throw ArchiveError("in the sheet \"" + sheet->name.value_or(std::string()) + "\": " + error.what());
    }

    // A sheet record that names fewer rows or columns than the cells use
    // (written before every cell grew the extent, or altered) still shows
    // all of them.
    if (sheet->cells.coverCells()) {
        // The reader worked out the starts before the extent was widened, so they are worked out
        // again.
        sheet->cells.rowSizes().recalcStarts();
        sheet->cells.columnSizes().recalcStarts();
    }
    sheet->cells.finishLoadWithOwners(sheet.get(), book);
    // Let go only after the last step that might throw, so that a failure there still frees the
    // sheet.
    guard.sheet = nullptr;
    return sheet;
}

namespace {

// Holds the cells to the same strict order as readRow and takeRow, so equal neighbours count as
// out of order too. Rows of one cell or none pass, as the inner loop starts at the second cell.
bool inOrder(const Cells& cells) {
    for (int i = 0; i < cells.rowCount(); ++i) {
        const _rowHeader& header = cells.rowAt(i);
        if (i > 0 && cells.rowAt(i - 1).row >= header.row) return false;
        for (std::size_t j = 1; j < header.cells.size(); ++j)
            if (colOfAddress(header.cells[j - 1].address) >= colOfAddress(header.cells[j].address)) return false;
    }
    return true;
}

}  // namespace

// Reading holds a store to its order and to counts and spans that match its
// cells, so what is written is worked out from the cells themselves: a store
// left unsorted for a later re-sort is sorted first.
void SheetRecords::write(Cells& cells, VornArchiver& archiver) {
    if (!inOrder(cells)) cells.resort();
    // Formats go before the rows, whose cells need them when taken in, and fonts before the
    // graphs, which are read with the font table at hand.
    archiver.writeARecord(cells.fonts().writeFontRecord(), kFontRecord);
    archiver.writeARecord(cells.sheetDefaults().writeGlobalFormatRecord(), kGlobalFormatRecord);
    for (int i = 0; i < cells.formats().count(); ++i)
        archiver.writeARecord(cells.formatAt(i).writeFormatRecord(), kFormatRecord);
    archiver.writeARecord(cells.rowSizes().writeSizeRecord(), kRowSizeRecord);
    archiver.writeARecord(cells.columnSizes().writeSizeRecord(), kColumnSizeRecord);
    const int rows = cells.rowCount();
    TypedArchiver row;  // one for every row, so that its room is set aside once
    // The capacity is raised to the number of rows where it is lower, as readRowTable demands.
    // Rows 2, 5 and 9 with a capacity of 2 are written as 3, 3, 2, 9.
    archiver.writeARecord(writeInts({rows, std::max(cells.rowCapacity(), rows), rows ? cells.rowAt(0).row : 0,
                                     rows ? cells.rowAt(rows - 1).row : 0}),
                          kRowTableRecord);
    for (int i = 0; i < rows; ++i) {
        _rowHeader& header = cells.rowAt(i);
        const int count = header.count();
        // The cells are in column order by now, so the first and last give the span that takeRow
        // will compare.
        const int lowest = count ? static_cast<int>(colOfAddress(header.cells.front().address)) : kNoLowestColumn;
        const int highest = count ? static_cast<int>(colOfAddress(header.cells.back().address)) : 0;
        // Row 4 with cells in columns 1 and 6 and a recorded capacity of 0 is written as 4, 2, 2,
        // 1, 6.
        archiver.writeARecord(writeInts({header.row, count, std::max({cells.recordedCapacity(header), count, 1}), lowest, highest}),
                              kRowHeaderRecord);
        for (ACell& cell : header.cells) {
            // Each cell is a part of its own, which lets the decoder go through the record cell by
            // cell until it ends or the count is reached.
            const TypedArchiver::PartMark part = row.openTaggedPart(kCellRecordPart);
            cell.writeCellFields(row, 1);
            row.closeTaggedPart(part);
        }
        // Written for an empty row as well, because readRow insists on a cells record behind every
        // header.
        archiver.writeARecord(row.finishInPlace(), kRowCellsRecord);
    }
    archiver.writeARecord(writePrintSettingsRecord(cells.pageSetup()), kPrintSettingsRecord);
    for (const Graph& graph : cells.graphs()) archiver.writeARecord(graph.writeGraphRecord(), kGraphRecord);
    // Given no bytes, since run refuses an end record that has a body.
    archiver.writeARecord(ByteBuffer(), kStoreEndRecord);
}

void SheetRecords::read(Cells& cells, VornArchiver& archiver, WorkbookMgr* book) {
    // Formats already in the table would otherwise mix with those of the file.
    cells.formatTable().removeAll();
    // Set before the run, because takeRow hands the store to each cell it takes in.
    cells.setWorkbook(book);
    StoreReader(cells, archiver).run();
}

}  // namespace vorn
