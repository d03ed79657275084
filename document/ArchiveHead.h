#pragma once
// The head block that opens every archive (the document file, a memory
// archive, the cell archive on the pasteboard): "I" the version word, always
// written as 0x80000000, then "c" the writer's byte-order flag. In a file or
// a memory archive it is the body of the first record, of type 31.

#include <cstdint>

namespace vorn {

class TypedArchiver;
class TypedUnarchiver;

inline constexpr std::uint32_t kBOFRecordType = 31;
inline constexpr std::uint32_t kBOFVersionWord = 0x80000000u;

// This host's byte-order flag: 1 when the first byte of the integer 1 in
// memory is not zero (a little-endian host), else 0.
extern std::uint8_t myEndian;
// The byte-order flag of the last head read by readBOF.
extern std::uint8_t fileEndian;
// The version word of the last head read by readBOF, as stored.
extern std::uint32_t file_version_number;

void writeBOF(TypedArchiver& archiver);
// Reads a head into file_version_number and fileEndian and returns the
// version word with every bit but the top one cleared. Raises ArchiveError
// when the stream does not start with a head.
std::uint32_t readBOF(TypedUnarchiver& unarchiver);

}  // namespace vorn
