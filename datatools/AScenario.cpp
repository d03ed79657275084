/*
 * Stores a scenario as its name followed by input 1, input 2 and the table, and reads them back in
 * that order. A range is two corners and a key, with a label after them only when the upper-left
 * corner is no cell; writer and reader make the same test, so no separate mark of the form is
 * stored. Reading fills local values first and assigns them once the whole record has been
 * accepted.
 */
#include "datatools/AScenario.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

namespace vorn {

namespace {

void writeRange(TypedArchiver& out, const DefinedRange& range) {
    out.encodeDoubleBits(range.ul.bits);
    out.encodeDoubleBits(range.lr.bits);
    out.encodeUShort(range.sh);
    if (range.ul.isNone()) DefinedRange::writeLabel(out, range.label);
}

DefinedRange readRange(TypedUnarchiver& in, const char* what) {
    DefinedRange range;
    range.ul = DefinedRange::readCorner(in, what);
    range.lr = DefinedRange::readCorner(in, what);
    range.sh = in.decodeUShort();
    if (range.ul.isNone()) {
        range.label = DefinedRange::readLabel(in);
        // A label range takes its extent from the lookup, so any lower-right corner in the record
        // is dropped.
        range.lr = CellAddress::none();
    } else if (!range.lr.isNone() &&
               (rowOfAddress(range.lr) < rowOfAddress(range.ul) || colOfAddress(range.lr) < colOfAddress(range.ul))) {
        // Rows and columns are checked separately: B5:D2 fails because row 2 is above row 5. A
        // missing lower-right corner is accepted, and resolve then treats the range as one cell.
        throw ArchiveError(std::string("scenario record: the ") + what + " range has its corners out of order");
    }
    return range;
}

}  // namespace

ByteBuffer AScenario::writeScenarioRecord() const {
    TypedArchiver out;
    out.reserve(32);
    out.encodeString(name);
    writeRange(out, input1);
    writeRange(out, input2);
    writeRange(out, table);
    return out.takeData();
}

void AScenario::readScenarioRecord(const ByteBuffer& record) {
    TypedUnarchiver in(record);
    // The name has the same layout as a label, and one stored as absent becomes an empty name.
    std::optional<std::string> readName = DefinedRange::readLabel(in);
    DefinedRange a = readRange(in, "input 1");
    DefinedRange b = readRange(in, "input 2");
    DefinedRange t = readRange(in, "table");
    if (!in.atEnd()) throw ArchiveError("scenario record: more fields than a scenario has");
    name = readName.value_or(std::string());
    input1 = std::move(a);
    input2 = std::move(b);
    table = std::move(t);
}

}  // namespace vorn
