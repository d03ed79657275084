/*
 * Sets up the sheet-wide defaults and converts them to and from their stored record. Writing and
 * reading walk the same fields in the same order, so a change to one needs the same change in the
 * other. Reading works on a copy that replaces the live settings after the last check has passed.
 */
#include "engine/GlobalFormat.h"

#include "engine/CellAddress.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstring>
#include <string>

namespace vorn {

// init copies these into numRows and numCols, so a later change leaves sheets already set up as
// they are.
int defaultHi = 20;
int defaultWid = 20;

void GlobalFormat::init() {
    theSheetColor = kWhiteColorWord;
    theGridColor = kDefaultGridColorWord;
    _protColor = kDefaultProtColorWord;
    wid = 72;
    hi = 18;
    numRows = defaultHi;
    numCols = defaultWid;
    hasGrid = 1;
    autoRecalc = 1;
    _protected = 0;
    specialProtColor = 1;
    stepMacro = 0;
    _debugOn = 0;
    _skipProtected = 1;
    hasClearBkg = 1;
    std::memset(otherStuff, 0, sizeof otherStuff);
}

ByteBuffer GlobalFormat::writeGlobalFormatRecord() const {
    TypedArchiver archiver;
    archiver.encodeUInt(theSheetColor);
    archiver.encodeUInt(theGridColor);
    archiver.encodeUInt(_protColor);
    // The order of this list is the record's layout; readGlobalFormatRecord names the same ten
    // fields in the same order.
    for (int value : {wid, hi, numRows, numCols, hasGrid, autoRecalc, _protected, specialProtColor, stepMacro,
                      _debugOn})
        archiver.encodeInt(value);
    archiver.encodeChar(static_cast<std::int8_t>(_skipProtected));
    archiver.encodeChar(static_cast<std::int8_t>(hasClearBkg));
    return archiver.takeData();
}

void GlobalFormat::readGlobalFormatRecord(const ByteBuffer& record) {
    TypedUnarchiver unarchiver(record);
    // Starting from a copy carries the unstored fields through, and a throw further down leaves
    // the live settings untouched.
    GlobalFormat read = *this;
    read.theSheetColor = unarchiver.decodeUInt();
    read.theGridColor = unarchiver.decodeUInt();
    read._protColor = unarchiver.decodeUInt();
    for (int* field : {&read.wid, &read.hi, &read.numRows, &read.numCols, &read.hasGrid, &read.autoRecalc,
                       &read._protected, &read.specialProtColor, &read.stepMacro, &read._debugOn})
        *field = unarchiver.decodeInt();
    read._skipProtected = static_cast<char>(unarchiver.decodeChar());
    read.hasClearBkg = static_cast<char>(unarchiver.decodeChar());
    if (!unarchiver.atEnd())
        throw ArchiveError("damaged record: sheet defaults record has fields after its switches");
    // Coordinates count from 0, so a sheet may hold one more row than the highest coordinate.
    constexpr int kMaxCount = maxCoord + 1;
    if (read.numRows < 0 || read.numRows > kMaxCount)
        throw ArchiveError("damaged record: sheet has " + std::to_string(read.numRows) + " rows");
    if (read.numCols < 0 || read.numCols > kMaxCount)
        throw ArchiveError("damaged record: sheet has " + std::to_string(read.numCols) + " columns");
    *this = read;
}

}  // namespace vorn
