/*
 * Writes and reads the version word and byte-order flag that open an archive. A read also leaves
 * both in globals, which describe the most recent head until another is read.
 */
#include "document/ArchiveHead.h"

#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstring>

namespace vorn {

namespace {

std::uint8_t hostEndianFlag() {
    const std::uint32_t one = 1;
    std::uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first != 0 ? 1 : 0;
}

}  // namespace

std::uint8_t myEndian = hostEndianFlag();
std::uint8_t fileEndian = hostEndianFlag();
std::uint32_t file_version_number = 0;

void writeBOF(TypedArchiver& archiver) {
    archiver.encodeUInt(kBOFVersionWord);
    archiver.encodeChar(static_cast<std::int8_t>(myEndian));
}

// Both fields are decoded before either global changes, so a decode that throws leaves the
// previous head's values standing. A stored 0x80000005 is kept whole in file_version_number, while
// the result is 0x80000000.
std::uint32_t readBOF(TypedUnarchiver& unarchiver) {
    const std::uint32_t version = unarchiver.decodeUInt();
    const std::int8_t endian = unarchiver.decodeChar();
    file_version_number = version;
    fileEndian = static_cast<std::uint8_t>(endian);
    return version & 0x80000000u;
}

}  // namespace vorn
