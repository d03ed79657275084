#pragma once
// The drag data of a text tag dragged from the report editor's palette onto
// its page (type VornTextTagPboardType): a typed record of a version word,
// the tag's kind and the tag's own archive (type, mode, frame, text, font).

#include "platform/foundation/ByteBuffer.h"
#include "reports/ReportTag.h"

#include <optional>
#include <string>

namespace vorn {

inline constexpr const char* kTextTagPboardType = "VornTextTagPboardType";
// Longest tag text a drop takes, in bytes.
inline constexpr std::size_t kMaxDroppedTagText = 16 * 1024;

ByteBuffer writeTagDragData(const ReportTag& tag);
// None for data that is truncated, of another version, of a kind that is no
// text tag, with a frame that is not finite and positive, or with an
// oversized text or font; error says which.
std::optional<ReportTag> readTagDragData(const ByteBuffer& data, std::string* error = nullptr);

}  // namespace vorn
