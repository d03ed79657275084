#pragma once
// The bytes that carry a font by drag and drop: a typed record of the
// font's PostScript name and point size, nothing else. A drop may come from
// any process, so the reader checks the whole record and refuses one that
// is truncated, carries trailing values, an empty name or a size that is
// not a positive finite number.

#include "platform/foundation/ByteBuffer.h"

#include <optional>
#include <string>

namespace vorn {

inline constexpr const char* kTbFontPboardType = "TbFontType";

struct FontDragRecord {
    std::string postScriptName;
    double size = 0.0;
    bool operator==(const FontDragRecord&) const = default;
};

ByteBuffer fontDragData(const FontDragRecord& font);
std::optional<FontDragRecord> fontFromDragData(const ByteBuffer& data);

}  // namespace vorn
