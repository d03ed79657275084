/*
 * Packs one report tag into a byte record and unpacks it again. The writer puts a version word,
 * the tag's kind and the tag's own archive, and the reader takes them in that same order, so the
 * two functions must change together. The reader checks the values before handing the tag out; an
 * archive error becomes an empty result with a message.
 */
#include "reports/TagDragData.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cmath>

namespace vorn {

namespace {

constexpr std::int32_t kTagDragVersion = 1;

// The finite test comes first and turns away infinities and NaN; the upper bound of 100000 is
// shared, only the lower one differs.
bool sane(float v, float low) { return std::isfinite(v) && v >= low && v <= 1.0e5f; }

}  // namespace

ByteBuffer writeTagDragData(const ReportTag& tag) {
    TypedArchiver out;
    out.encodeInt(kTagDragVersion);
    // The kind goes ahead of the archive because decode needs it as an argument.
    out.encodeInt(tag.type);
    tag.encode(out);
    return out.takeData();
}

std::optional<ReportTag> readTagDragData(const ByteBuffer& data, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ReportTag> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    try {
        TypedUnarchiver in(data);
        const std::int32_t version = in.decodeInt();
        if (version != kTagDragVersion) return fail("tag drag data of version " + std::to_string(version));
        const std::int32_t kind = in.decodeInt();
        if (kind < kTagCellContents || kind > kTagTime) return fail("dragged tag of kind " + std::to_string(kind));
        ReportTag tag = ReportTag::decode(in, kind);
        // Positions may be negative, sizes not. A width of 0 passes sane with a low of 0, hence
        // the separate tests.
        if (!sane(tag.x, -1.0e5f) || !sane(tag.y, -1.0e5f) || !sane(tag.width, 0.0f) || !sane(tag.height, 0.0f) ||
            tag.width <= 0.0f || tag.height <= 0.0f)
            return fail("dragged tag with a frame that is not a size");
        if (tag.text.size() > kMaxDroppedTagText) return fail("dragged tag text of " + std::to_string(tag.text.size()) + " bytes");
        if (tag.hasFont && (tag.fontName.size() > 256 || !sane(tag.fontSize, 1.0f)))
            return fail("dragged tag with an unusable font");
        return tag;
    } catch (const ArchiveError& e) {
        return fail(e.what());
    }
}

}  // namespace vorn
