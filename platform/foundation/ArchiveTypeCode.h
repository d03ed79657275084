#pragma once
// The one-byte codes that start every value of a typed stream. They are the
// letters the record layouts are written in, so a hex dump reads like them.

#include <cstdint>

namespace vorn {

enum class ArchiveTypeCode : std::uint8_t {
    Int = 'i',     // int32
    UInt = 'I',    // uint32
    UShort = 'S',  // uint16
    Char = 'c',    // int8
    Float = 'f',   // IEEE single
    Double = 'd',  // IEEE double
    Data = '@',    // uint32 length, then that many bytes
    End = 'E',     // closes the stream; anything after it is not read
};

// Bytes that follow the code of a fixed-size value; 0 for Data and End and
// for bytes that are no type code.
constexpr unsigned archivePayloadSize(std::uint8_t code) {
    switch (static_cast<ArchiveTypeCode>(code)) {
    case ArchiveTypeCode::Int:
    case ArchiveTypeCode::UInt:
    case ArchiveTypeCode::Float:
        return 4;
    case ArchiveTypeCode::UShort:
        return 2;
    case ArchiveTypeCode::Char:
        return 1;
    case ArchiveTypeCode::Double:
        return 8;
    default:
        return 0;
    }
}

constexpr bool isArchiveTypeCode(std::uint8_t code) {
    return archivePayloadSize(code) != 0 || code == static_cast<std::uint8_t>(ArchiveTypeCode::Data) ||
           code == static_cast<std::uint8_t>(ArchiveTypeCode::End);
}

// Tags of nested parts: the high bit set, the part's kind in the rest.
inline constexpr std::uint32_t kTaggedPartBit = 0x80000000u;

}  // namespace vorn
