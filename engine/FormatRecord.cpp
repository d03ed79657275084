#include "engine/Format.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <string>

namespace vorn {

ByteBuffer Format::writeFormatRecord() const {
    TypedArchiver archiver;
    archiver.encodeInt(fontNum);
    archiver.encodeInt(displayFormat);
    archiver.encodeUInt(textColor);
    archiver.encodeUInt(altColor);
    archiver.encodeUInt(borderColor);
    archiver.encodeUInt(bkgColor);
    archiver.encodeUInt(otherInfo.bits);
    archiver.encodeUInt(otherInfo2.bits);
    return archiver.takeData();
}

// Decoded into a copy and stored only when the whole record is good. A font
// number beyond the sheet's font table is left for the lookup to map onto
// font 0; a negative one can only come from damage.
void Format::readFormatRecord(ByteView record, int displayFormatCount) {
    TypedUnarchiver unarchiver = TypedUnarchiver::viewing(record);
    Format read;
    read.fontNum = unarchiver.decodeInt();
    read.displayFormat = unarchiver.decodeInt();
    read.textColor = unarchiver.decodeUInt();
    read.altColor = unarchiver.decodeUInt();
    read.borderColor = unarchiver.decodeUInt();
    read.bkgColor = unarchiver.decodeUInt();
    read.otherInfo.bits = unarchiver.decodeUInt();
    read.otherInfo2.bits = unarchiver.decodeUInt();
    if (!unarchiver.atEnd()) throw ArchiveError("damaged record: format record has fields after its flag words");
    if (read.fontNum < 0)
        throw ArchiveError("damaged record: format names font " + std::to_string(read.fontNum));
    if (read.displayFormat < 0 || read.displayFormat >= displayFormatCount)
        throw ArchiveError("damaged record: format names display format " + std::to_string(read.displayFormat));
    *this = read;
}

}  // namespace vorn
