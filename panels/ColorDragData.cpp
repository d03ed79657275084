/*
 * Turns colour words and pattern numbers into bytes for a drag and turns dropped bytes back into
 * numbers. Reading goes through three layers: the read functions fetch the data for one pasteboard
 * type, the FromDragData functions check its length and assemble the value, and the TbRead
 * functions flatten a missing answer to 0. A caller that must tell a dropped 0 from no drop needs
 * the optional versions.
 */
#include "panels/ColorDragData.h"

#include "platform/foundation/Pasteboard.h"

#include <cstdint>

namespace vorn {

ByteBuffer colorDragData(ColorWord word) {
    int red = 0, green = 0, blue = 0, pattern = 0;
    TbGetRGB(word, red, green, blue, pattern);
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue),
            static_cast<std::uint8_t>(pattern)};
}

// Only the low eight bits travel, so a pattern of 256 would arrive as 0.
ByteBuffer patternDragData(int pattern) { return {static_cast<std::uint8_t>(pattern)}; }

std::optional<ColorWord> colorFromDragData(const ByteBuffer& data) {
    if (data.size() != 4) return std::nullopt;
    // Each byte is widened before its shift; 0x11, 0x22, 0x33, 0x00 become 0x00332211.
    return ColorWord(data[0]) | ColorWord(data[1]) << 8 | ColorWord(data[2]) << 16 | ColorWord(data[3]) << 24;
}

std::optional<int> patternFromDragData(const ByteBuffer& data) {
    if (data.size() != 1) return std::nullopt;
    return int(data[0]);
}

std::optional<int> shapeFromDragData(const ByteBuffer& data) {
    if (data.size() != 4) return std::nullopt;
    const std::uint32_t word = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
                               std::uint32_t(data[3]) << 24;
    // Four bytes of 0xFF come back as -1.
    return static_cast<int>(word);
}

std::optional<ColorWord> readColorDragData(const Pasteboard& board) {
    const std::optional<ByteBuffer> data = board.dataForType(kTbColorPboardType);
    return data ? colorFromDragData(*data) : std::nullopt;
}

std::optional<int> readPatternDragData(const Pasteboard& board) {
    const std::optional<ByteBuffer> data = board.dataForType(kTbPatternPboardType);
    return data ? patternFromDragData(*data) : std::nullopt;
}

std::optional<int> readShapeDragData(const Pasteboard& board) {
    const std::optional<ByteBuffer> data = board.dataForType(kTbShapePboardType);
    return data ? shapeFromDragData(*data) : std::nullopt;
}

ColorWord TbReadColorFromPasteboard(const Pasteboard& board) { return readColorDragData(board).value_or(0); }
int TbReadPatternFromPasteboard(const Pasteboard& board) { return readPatternDragData(board).value_or(0); }
int TbReadShapeFromPasteboard(const Pasteboard& board) { return readShapeDragData(board).value_or(0); }

}  // namespace vorn
