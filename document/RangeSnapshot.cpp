/*
 * Moves a range's cells into a byte buffer and back through a pasteboard, so the ordinary copy and
 * paste code does the archiving.
 */
#include "document/RangeSnapshot.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "engine/Sheet.h"
#include "platform/foundation/Pasteboard.h"

#include <optional>

namespace vorn {

ByteBuffer takeRangeSnapshot(Sheet& sheet, CellAddress first, CellAddress last, const char* boardName) {
    Pasteboard& board = Pasteboard::named(boardName ? boardName : kUndoPboardName);
    copyRangeToBoard(sheet, first, last, &board, {TbCellPboardType});
    std::optional<ByteBuffer> data = board.dataForType(TbCellPboardType);
    // The bytes are already held in data, so emptying the board does not lose them.
    board.releaseGlobally();
    return data ? std::move(*data) : ByteBuffer{};
}

int putRangeSnapshot(Sheet& sheet, CellAddress first, CellAddress last, const ByteBuffer& snapshot) {
    Pasteboard& board = Pasteboard::named(kUndoPboardName);
    // With the archive as the only declared type, pasteRangeFrom has no text to choose instead.
    board.declareTypes({TbCellPboardType});
    board.setData(snapshot, TbCellPboardType);
    sheet.clearRange(first, last, 0);
    const int pasted = pasteRangeFrom(sheet, first, last, &board);
    board.releaseGlobally();
    return pasted;
}

}  // namespace vorn
