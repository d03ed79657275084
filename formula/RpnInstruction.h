#pragma once
// The compiled program of a formula: instructions packed back to back, each an
// 8-byte header (opcode, token start, token end, argument count) followed by
// the operand its opcode takes, each starting at an even offset. The last one
// is the end instruction, followed by eight zero bytes. Documents store the
// block byte for byte, so every field is little-endian whatever the host, and
// operands are not aligned: every field goes through the helpers below, which
// copy bytes and never cast a pointer into the block to a wider type.

#include "engine/CellAddress.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vorn {

// Opcodes the compiler writes or the program walkers look at. Every other
// opcode is a row of the name tables: an operator, constant, function or macro
// command, with no operand.
enum RpnOpcode : int {
    kOpParen = 0,
    kOpAdd = 3,
    kOpSubtract = 4,
    kOpNumber = 7,
    kOpString = 8,
    kOpRange = 9,
    kOpAddress = 10,
    kOpLabel = 11,
    kOpEnd = 12,
    kOpEqual = 17,
    kOpNot = 92,
    kOpSheetLink = 128,
    kOpLabelCall = 150,
    kOpVariable = 180,
    kOpAssign = 189,
};

// Opcodes above this are skipped by the interpreter and refused by the
// program validator.
inline constexpr int kMaxOpcode = 460;

inline constexpr std::size_t kRpnHeaderSize = 8;
inline constexpr std::size_t kRpnNumberSize = 16;       // header, double
inline constexpr std::size_t kRpnRangeSize = 26;        // header, two corners, sheet key
inline constexpr std::size_t kRpnAddressSize = 22;      // header, address, sheet key, cache word
inline constexpr std::size_t kRpnConstraintsSize = 8;   // four 16-bit values after a label name
inline constexpr std::size_t kRpnEndSize = 8;
inline constexpr std::size_t kRpnTrailerSize = 8;       // zero bytes after the end instruction
// formulaLen is 16 bits, so no program is longer than this.
inline constexpr std::size_t kMaxProgramLength = 65535;

// The cache word the compiler writes into an address: "look the cell up"
// (-2) with its two top bits cleared. The interpreter overwrites it with -2
// or -1 once it has looked.
inline constexpr std::uint32_t kCompiledCacheWord = 0x3FFFFFFEu;

// The 8-byte header of an instruction.
struct RpnInstruction {
    std::int16_t opcode = 0;
    std::uint16_t tokenStart = 0;  // offset in the text of the token's first character
    std::uint16_t tokenEnd = 0;    // offset just past the token
    std::int16_t count = 0;        // arguments of a call; 0 for everything else
};

struct RpnAddressOperand {
    CellAddress address{};
    std::uint16_t key = 0;    // sheet the formula was compiled on
    std::uint32_t cache = 0;  // see kCompiledCacheWord
};

struct RpnRangeOperand {
    CellAddress first{};
    CellAddress second{};
    std::uint16_t key = 0;
};

// Little-endian fields at any byte position.
inline std::uint16_t loadRpnU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::uint32_t loadRpnU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(loadRpnU16(at)) | (static_cast<std::uint32_t>(loadRpnU16(at + 2)) << 16);
}
inline std::uint64_t loadRpnU64(const std::uint8_t* at) {
    return static_cast<std::uint64_t>(loadRpnU32(at)) | (static_cast<std::uint64_t>(loadRpnU32(at + 4)) << 32);
}
inline void storeRpnU16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void storeRpnU32(std::uint8_t* at, std::uint32_t v) {
    storeRpnU16(at, static_cast<std::uint16_t>(v));
    storeRpnU16(at + 2, static_cast<std::uint16_t>(v >> 16));
}
inline void storeRpnU64(std::uint8_t* at, std::uint64_t v) {
    storeRpnU32(at, static_cast<std::uint32_t>(v));
    storeRpnU32(at + 4, static_cast<std::uint32_t>(v >> 32));
}

inline RpnInstruction readRpnHeader(const std::uint8_t* instruction) {
    RpnInstruction h;
    h.opcode = static_cast<std::int16_t>(loadRpnU16(instruction));
    h.tokenStart = loadRpnU16(instruction + 2);
    h.tokenEnd = loadRpnU16(instruction + 4);
    h.count = static_cast<std::int16_t>(loadRpnU16(instruction + 6));
    return h;
}
inline void writeRpnHeader(std::uint8_t* instruction, const RpnInstruction& h) {
    storeRpnU16(instruction, static_cast<std::uint16_t>(h.opcode));
    storeRpnU16(instruction + 2, h.tokenStart);
    storeRpnU16(instruction + 4, h.tokenEnd);
    storeRpnU16(instruction + 6, static_cast<std::uint16_t>(h.count));
}

// Operand of instruction 7.
inline double readRpnNumber(const std::uint8_t* instruction) {
    return std::bit_cast<double>(loadRpnU64(instruction + kRpnHeaderSize));
}
inline void writeRpnNumber(std::uint8_t* instruction, double n) {
    storeRpnU64(instruction + kRpnHeaderSize, std::bit_cast<std::uint64_t>(n));
}

// Operand of instruction 10.
inline RpnAddressOperand readRpnAddress(const std::uint8_t* instruction) {
    const std::uint8_t* at = instruction + kRpnHeaderSize;
    return {CellAddress{loadRpnU64(at)}, loadRpnU16(at + 8), loadRpnU32(at + 10)};
}
inline void writeRpnAddress(std::uint8_t* instruction, const RpnAddressOperand& a) {
    std::uint8_t* at = instruction + kRpnHeaderSize;
    storeRpnU64(at, a.address.bits);
    storeRpnU16(at + 8, a.key);
    storeRpnU32(at + 10, a.cache);
}

// Operand of instruction 9.
inline RpnRangeOperand readRpnRange(const std::uint8_t* instruction) {
    const std::uint8_t* at = instruction + kRpnHeaderSize;
    return {CellAddress{loadRpnU64(at)}, CellAddress{loadRpnU64(at + 8)}, loadRpnU16(at + 16)};
}
inline void writeRpnRange(std::uint8_t* instruction, const RpnRangeOperand& r) {
    std::uint8_t* at = instruction + kRpnHeaderSize;
    storeRpnU64(at, r.first.bits);
    storeRpnU64(at + 8, r.second.bits);
    storeRpnU16(at + 16, r.key);
}

// Bytes a text operand takes: the text, its terminator and a zero byte of
// padding when that makes an odd length.
constexpr std::size_t paddedTextSize(std::size_t length) { return (length + 2) & ~std::size_t{1}; }

// The text operand of instructions 8, 11, 150 and 180. Only for a validated
// program, whose texts are known to end inside the block.
inline const char* rpnText(const std::uint8_t* instruction) {
    return reinterpret_cast<const char*>(instruction + kRpnHeaderSize);
}
// Writes text, terminator and padding (paddedTextSize bytes) as the operand.
inline void writeRpnText(std::uint8_t* instruction, std::string_view text) {
    std::uint8_t* at = instruction + kRpnHeaderSize;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    std::memset(at + text.size(), 0, paddedTextSize(text.size()) - text.size());
}

// The four constraint values of a label instruction whose name is
// nameLength bytes long.
inline void readRpnConstraints(const std::uint8_t* instruction, std::size_t nameLength, std::int16_t (&values)[4]) {
    const std::uint8_t* at = instruction + kRpnHeaderSize + paddedTextSize(nameLength);
    for (int i = 0; i < 4; ++i) values[i] = static_cast<std::int16_t>(loadRpnU16(at + 2 * i));
}
inline void writeRpnConstraints(std::uint8_t* instruction, std::size_t nameLength, const std::int16_t (&values)[4]) {
    std::uint8_t* at = instruction + kRpnHeaderSize + paddedTextSize(nameLength);
    for (int i = 0; i < 4; ++i) storeRpnU16(at + 2 * i, static_cast<std::uint16_t>(values[i]));
}

// The size of the instruction at offset pos of a block of len bytes, operand
// included; 0 when the header or the operand does not fit in the block, or
// a text operand has no terminator inside it. Whether the opcode is known is
// not checked here.
std::size_t rpnInstructionSize(const std::uint8_t* block, std::size_t len, std::size_t pos);

}  // namespace vorn
