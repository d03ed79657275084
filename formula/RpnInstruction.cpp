/*
 * Measures one instruction without reading outside the block, so that a walker can step to the
 * next; 0 means it does not fit.
 */
#include "formula/RpnInstruction.h"

namespace vorn {

namespace {

// The padded size of the text operand that starts at `at`, or 0 when its
// terminator is not among the `room` bytes there.
std::size_t textOperandSize(const std::uint8_t* at, std::size_t room) {
    const void* nul = std::memchr(at, 0, room);
    if (!nul) return 0;
    // Padding counts too: "ab" has its terminator at 2 and takes 4 bytes, so with a room of 3 it
    // is refused although the terminator was found.
    const std::size_t size = paddedTextSize(static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - at));
    return size <= room ? size : 0;
}

}  // namespace

std::size_t rpnInstructionSize(const std::uint8_t* block, std::size_t len, std::size_t pos) {
    // Testing pos > len first keeps len - pos from wrapping to a huge size.
    if (!block || pos > len || len - pos < kRpnHeaderSize) return 0;
    const std::size_t room = len - pos - kRpnHeaderSize;
    const std::uint8_t* operand = block + pos + kRpnHeaderSize;
    std::size_t size = 0;
    switch (readRpnHeader(block + pos).opcode) {
    case kOpNumber:
        size = kRpnNumberSize;
        break;
    case kOpRange:
        size = kRpnRangeSize;
        break;
    case kOpAddress:
        size = kRpnAddressSize;
        break;
    case kOpString:
    case kOpLabelCall:
    case kOpVariable: {
        const std::size_t text = textOperandSize(operand, room);
        // Even an empty text takes 2 bytes, so 0 can only mean failure.
        if (text == 0) return 0;
        size = kRpnHeaderSize + text;
        break;
    }
    case kOpLabel: {
        const std::size_t text = textOperandSize(operand, room);
        if (text == 0) return 0;
        size = kRpnHeaderSize + text + kRpnConstraintsSize;
        break;
    }
    default:
        size = kRpnHeaderSize;
        break;
    }
    // For a label this also covers the constraints, which can run past the block even when the
    // name fits.
    return size - kRpnHeaderSize <= room ? size : 0;
}

}  // namespace vorn
