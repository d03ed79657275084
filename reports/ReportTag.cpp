/*
 * Writes a report tag to an archive and reads it back in the same field order. Type, mode and
 * frame come first; isImage() then chooses between an optional path and a text with an optional
 * font. A flag ahead of each optional part tells decode whether it follows.
 */
#include "reports/ReportTag.h"

#include "platform/foundation/ArchiveError.h"

#include <cmath>

namespace vorn {

namespace {

void encodeFrame(TypedArchiver& out, const ReportTag& tag) {
    out.encodeFloat(tag.x);
    out.encodeFloat(tag.y);
    out.encodeFloat(tag.width);
    out.encodeFloat(tag.height);
}

}  // namespace

void ReportTag::encode(TypedArchiver& out) const {
    out.encodeInt(type);
    out.encodeInt(mode);
    encodeFrame(out, *this);
    // An image tag ends after its path, so its text and font are not stored.
    if (isImage()) {
        out.encodeChar(needsPath ? 1 : 0);
        if (needsPath) out.encodeString(path);
        return;
    }
    out.encodeString(text);
    out.encodeInt(hasFont ? 1 : 0);
    if (hasFont) {
        out.encodeString(fontName);
        out.encodeFloat(fontSize);
    }
}

ReportTag ReportTag::decode(TypedUnarchiver& in, int kind) {
    if (!isKnownKind(kind)) throw ArchiveError("report tag of unknown kind " + std::to_string(kind));
    ReportTag tag;
    tag.type = in.decodeInt();
    // The image kind has to agree on both sides because it decides which fields follow. Among text
    // kinds the inner type is the one kept.
    if (tag.isImage() != (kind == kTagImage) || !isKnownKind(tag.type))
        throw ArchiveError("report tag of kind " + std::to_string(kind) + " holds kind " + std::to_string(tag.type));
    tag.mode = in.decodeInt();
    tag.x = in.decodeFloat();
    tag.y = in.decodeFloat();
    tag.width = in.decodeFloat();
    tag.height = in.decodeFloat();
    for (float value : {tag.x, tag.y, tag.width, tag.height})
        if (!std::isfinite(value)) throw ArchiveError("report tag: the frame is not a rectangle");
    if (tag.isImage()) {
        tag.needsPath = in.decodeChar() != 0;
        if (tag.needsPath) tag.path = in.decodeString();
        return tag;
    }
    tag.text = in.decodeString();
    const std::int32_t hasFont = in.decodeInt();
    // The flag decides whether two more fields are read, so any value but 0 or 1 is refused first.
    if (hasFont != 0 && hasFont != 1) throw ArchiveError("report tag: font flag " + std::to_string(hasFont));
    tag.hasFont = hasFont == 1;
    // Without a font of its own the tag keeps an empty name and the default size of 12.
    if (tag.hasFont) {
        tag.fontName = in.decodeString();
        tag.fontSize = in.decodeFloat();
    }
    return tag;
}

}  // namespace vorn
