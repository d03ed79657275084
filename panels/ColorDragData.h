#pragma once
// The bytes that carry a colour, a fill pattern or a shape between wells,
// sheets and shelves. A colour is exactly four bytes, red, green, blue and
// the pattern number, read low byte first whatever the host; a pattern is
// exactly one byte; a shape number four bytes, low byte first. Data of any other length is refused, so a short or padded drop from
// another process cannot be read past its end or half taken.

#include "engine/TbColor.h"
#include "platform/foundation/ByteBuffer.h"

#include <optional>

namespace vorn {

class Pasteboard;

inline constexpr const char* kTbColorPboardType = "TbColorType";
inline constexpr const char* kTbPatternPboardType = "TbPatternType";
inline constexpr const char* kTbShapePboardType = "TbShapeType";

ByteBuffer colorDragData(ColorWord word);
ByteBuffer patternDragData(int pattern);

// None for data of the wrong length.
std::optional<ColorWord> colorFromDragData(const ByteBuffer& data);
std::optional<int> patternFromDragData(const ByteBuffer& data);
std::optional<int> shapeFromDragData(const ByteBuffer& data);

// None when the type is not offered or its data is refused.
std::optional<ColorWord> readColorDragData(const Pasteboard& board);
std::optional<int> readPatternDragData(const Pasteboard& board);
std::optional<int> readShapeDragData(const Pasteboard& board);

// The same, answering 0 for none.
ColorWord TbReadColorFromPasteboard(const Pasteboard& board);
int TbReadPatternFromPasteboard(const Pasteboard& board);
int TbReadShapeFromPasteboard(const Pasteboard& board);

}  // namespace vorn
