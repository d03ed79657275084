/*
 * Converts the window record to and from its archive body. The body has no field names, so write
 * and read must handle the same fields in the same order: the four frame values, then base and
 * size of each split. read checks the values only after decoding them all, and throws instead of
 * returning a record that breaks a rule.
 */
#include "workbook/WorkbookWindowRecord.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cmath>
#include <string>

namespace vorn {

ByteBuffer WorkbookWindowRecord::write() const {
    TypedArchiver out;
    out.encodeFloat(frame.x);
    out.encodeFloat(frame.y);
    out.encodeFloat(frame.width);
    out.encodeFloat(frame.height);
    // A split base travels as the raw bits of a double, so every address, none included, comes
    // back bit for bit.
    out.encodeDoubleBits(hSplitBase.bits);
    out.encodeInt(hSplitSize);
    out.encodeDoubleBits(vSplitBase.bits);
    out.encodeInt(vSplitSize);
    return out.takeData();
}

WorkbookWindowRecord WorkbookWindowRecord::read(const ByteBuffer& body) {
    TypedUnarchiver in(body);
    WorkbookWindowRecord record;
    record.frame.x = in.decodeFloat();
    record.frame.y = in.decodeFloat();
    record.frame.width = in.decodeFloat();
    record.frame.height = in.decodeFloat();
    record.hSplitBase = CellAddress{in.decodeDoubleBits()};
    record.hSplitSize = in.decodeInt();
    record.vSplitBase = CellAddress{in.decodeDoubleBits()};
    record.vSplitSize = in.decodeInt();
    // This test has to stand beside the size test below: a NaN width is not less than 0 and would
    // slip through that one.
    for (float v : {record.frame.x, record.frame.y, record.frame.width, record.frame.height})
        if (!std::isfinite(v)) throw ArchiveError("window record: the frame is not a rectangle");
    if (record.frame.width < 0 || record.frame.height < 0)
        throw ArchiveError("window record: the frame has a negative size");
    // A split base is a cell (coordinates and absolute marks only) or none.
    for (CellAddress base : {record.hSplitBase, record.vSplitBase})
        if (!base.isNone() && ((base.rowWord() | base.colWord()) & 0x80000000u))
            throw ArchiveError("window record: a split base that is not a cell");
    if (record.hSplitSize < 0 || record.vSplitSize < 0)
        throw ArchiveError("window record: a split of " +
                           std::to_string(record.hSplitSize < 0 ? record.hSplitSize : record.vSplitSize) + " points");
    return record;
}

}  // namespace vorn
