/*
 * Puts a range of cells on a pasteboard in several forms. A copy first settles the list of types,
 * declares them all, then writes the archive, the PostScript entry and the text in that order,
 * stopping with an alert at the first failure. The archive is built in memory as a head followed
 * by three records. A cut is the same copy followed by clearing the range.
 */
#include "document/CellArchive.h"

#include "document/ArchiveHead.h"
#include "document/DocumentAlerts.h"
#include "document/DocumentSettings.h"
#include "document/RangeText.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/TypedArchiver.h"

#include <algorithm>

namespace vorn {

namespace {

bool lists(const std::vector<std::string>& types, const char* type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The byte count stands before the data, so a record's body has to be finished in an archiver of
// its own before it can be added here.
void encodeRecord(TypedArchiver& archiver, std::uint32_t kind, const ByteBuffer& data) {
    archiver.encodeUInt(kind);
    archiver.encodeUInt(static_cast<std::uint32_t>(data.size()));
    archiver.encodeData(data);
}

}  // namespace

ByteBuffer writeTbCellData(Sheet& sheet, CellAddress first, CellAddress last) {
    TypedArchiver archiver;
    writeBOF(archiver);

    TypedArchiver range;
    range.encodeDoubleBits(first.bits);
    range.encodeDoubleBits(last.bits);
    encodeRecord(archiver, kArchiveRangeRecord, range.takeData());

    encodeRecord(archiver, kArchiveFontRecord, sheet.cells.fonts().writeFontRecord());

    TypedArchiver cells;
    CellWalk walk;
    sheet.cells.walkRange(first, last, 0, walk);
    // The walk yields existing cells, so an empty range still gives a cells record, with a body of
    // no parts. Each part is closed with the mark its opening returned, before the next one opens.
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const TypedArchiver::PartMark part = cells.openTaggedPart(kArchiveCellPart);
        cell->writeCellFields(cells, 0);
        cells.closeTaggedPart(part);
    }
    encodeRecord(archiver, kArchiveCellsRecord, cells.takeData());
    return archiver.takeData();
}

std::vector<std::string> copyTypeList(const Sheet& sheet) {
    std::vector<std::string> types{TbCellPboardType};
    if (sheet.pageLayoutOffer) types.emplace_back(VornToFolioPboardType);
    if (copyEPSData) types.emplace_back(kPostScriptPboardType);
    if (copyASCIIData) types.emplace_back(TbAsciiPboardType);
    if (copyTabularData) types.emplace_back(kStringPboardType);
    return types;
}

void copyRangeToBoard(Sheet& sheet, CellAddress first, CellAddress last, Pasteboard* board,
                      const std::vector<std::string>& types) {
    Pasteboard& to = board ? *board : Pasteboard::general();
    // The whole list is declared before any data is set. VornToFolioPboardType has no branch
    // below, so here it is declared and nothing more.
    to.declareTypes(types);

    if (lists(types, TbCellPboardType)) {
        bool stored = false;
        // An archive that cannot be encoded is handled like a refusal by the board: one alert, and
        // the return leaves the remaining forms unwritten.
        try {
            stored = to.setData(writeTbCellData(sheet, first, last), TbCellPboardType);
        } catch (const ArchiveError&) {
            stored = false;
        }
        if (!stored) {
            documentAlert("", "Unable to write cells to pasteboard");
            return;
        }
    }
    if (lists(types, kPostScriptPboardType)) {
        // No picture of the range is drawn: the entry is there, empty.
        if (!to.setData(ByteBuffer{}, kPostScriptPboardType)) {
            documentAlert("", "Unable to write postscript to pasteboard");
            return;
        }
    }
    const bool ascii = lists(types, TbAsciiPboardType);
    const bool string = lists(types, kStringPboardType);
    if (ascii || string) {
        // The text is built once for both types, with tabs between columns and newlines between
        // rows.
        const std::string text = rangeText(sheet, first, last, "\t", "\n");
        bool stored = true;
        if (ascii) {
            TypedArchiver archiver;
            archiver.encodeData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            stored = to.setData(archiver.takeData(), TbAsciiPboardType);
        }
        // The string form is tried only if the earlier one succeeded or was not asked for, so a
        // failure of either gives a single alert.
        if (stored && string) stored = to.setString(text, kStringPboardType);
        if (!stored) documentAlert("", "Unable to write ascii to pasteboard");
    }
}

void copyRange(Sheet& sheet, CellAddress first, CellAddress last) {
    copyRangeToBoard(sheet, first, last, nullptr, copyTypeList(sheet));
}

// The copy has to come first, since it reads the cells that clearRange then changes.
void cutRange(Sheet& sheet, CellAddress first, CellAddress last, int flag) {
    copyRange(sheet, first, last);
    sheet.clearRange(first, last, flag);
}

}  // namespace vorn
