/*
 * Turns an extract into its archive record and back. The fields are read purely by position, so
 * writer and reader must keep the same order: name, the data, criteria and destination ranges,
 * type, then the three sheet keys in range order. A change to one side needs the same change to
 * the other.
 */
#include "datatools/VExtract.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

namespace vorn {

namespace {

// The label follows the two corners only when the upper left one is none. readRange uses the same
// test to decide whether a label is there to read.
void writeRange(TypedArchiver& out, const DefinedRange& range) {
    out.encodeDoubleBits(range.ul.bits);
    out.encodeDoubleBits(range.lr.bits);
    if (range.ul.isNone()) DefinedRange::writeLabel(out, range.label);
}

DefinedRange readRange(TypedUnarchiver& in, const char* what) {
    DefinedRange range;
    range.ul = DefinedRange::readCorner(in, what);
    range.lr = DefinedRange::readCorner(in, what);
    if (range.ul.isNone()) {
        range.label = DefinedRange::readLabel(in);
        // A range given by label has no corners of its own, so a lower right corner found in the
        // record is dropped.
        range.lr = CellAddress::none();
    } else if (!range.lr.isNone() &&
               (rowOfAddress(range.lr) < rowOfAddress(range.ul) || colOfAddress(range.lr) < colOfAddress(range.ul))) {
        // No entry gives corners out of order: the record is damaged.
        throw ArchiveError(std::string("extract record: the ") + what + " range has its corners out of order");
    }
    return range;
}

}  // namespace

ByteBuffer VExtract::writeExtractRecord() const {
    TypedArchiver out;
    out.reserve(32);
    out.encodeString(name);
    writeRange(out, data);
    writeRange(out, crit);
    writeRange(out, dest);
    out.encodeInt(type);
    out.encodeUShort(data.sh);
    out.encodeUShort(crit.sh);
    out.encodeUShort(dest.sh);
    return out.takeData();
}

void VExtract::readExtractRecord(const ByteBuffer& record) {
    TypedUnarchiver in(record);
    std::optional<std::string> readName = DefinedRange::readLabel(in);
    DefinedRange d = readRange(in, "data");
    DefinedRange c = readRange(in, "criteria");
    DefinedRange t = readRange(in, "destination");
    const std::int32_t readType = in.decodeInt();
    if (!in.atEnd()) {
        d.sh = in.decodeUShort();
        c.sh = in.decodeUShort();
        t.sh = in.decodeUShort();
    }
    if (!in.atEnd()) throw ArchiveError("extract record: more fields than an extract has");
    // All reading is done by now and went into locals, so a read that throws cannot leave the
    // extract half changed. theSheet is not part of the record and stays as it was.
    name = readName.value_or(std::string());
    data = std::move(d);
    crit = std::move(c);
    dest = std::move(t);
    type = readType;
}

}  // namespace vorn
