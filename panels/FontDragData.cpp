/*
 * Writes a font as a string followed by a double and reads both back in that same order, turning
 * an archive error or an unusable value into an empty result.
 */
#include "panels/FontDragData.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cmath>

namespace vorn {

ByteBuffer fontDragData(const FontDragRecord& font) {
    TypedArchiver archiver;
    archiver.encodeString(font.postScriptName);
    archiver.encodeDouble(font.size);
    return archiver.takeData();
}

std::optional<FontDragRecord> fontFromDragData(const ByteBuffer& data) {
    try {
        TypedUnarchiver reader(data.data(), data.size());
        FontDragRecord font;
        font.postScriptName = reader.decodeString();
        font.size = reader.decodeDouble();
        // The isfinite() test is needed because NaN and plus infinity both make size <= 0.0 false
        // and would otherwise get through.
        if (!reader.atEnd() || font.postScriptName.empty() || !std::isfinite(font.size) || font.size <= 0.0)
            return std::nullopt;
        return font;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

}  // namespace vorn
