#pragma once
// A page tag of a report, as the report keeps and stores it: a text tag of
// one of the kinds below, or an image tag (kind 9) that names its picture by
// path. The views that show and edit tags build on this record.

#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <string>

namespace vorn {

enum ReportTagKind {
    kTagCellContents = 0,
    kTagDate = 1,
    kTagSheetName = 2,
    kTagPageNumber = 3,
    kTagPathname = 4,
    kTagText = 5,
    kTagTime = 6,
    kTagImage = 9,
};

struct ReportTag {
    int type = kTagDate;
    int mode = 1;  // 1 palette tag, 0 placed tag
    // Frame in page points, origin at the paper's lower-left corner.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::string text;
    // A tag font of its own; none draws in the text field's font.
    bool hasFont = false;
    std::string fontName;
    float fontSize = 12.0f;
    // Image tags: the picture's file.
    bool needsPath = false;
    std::string path;

    bool isImage() const { return type == kTagImage; }
    // Kinds a stored tag may have: 0..6 and 9.
    static bool isKnownKind(int kind) { return (kind >= 0 && kind <= 6) || kind == kTagImage; }

    // The tag's own archive (its kind word is written before it by the report).
    void encode(TypedArchiver& out) const;
    // Raises ArchiveError on a damaged archive, an unknown kind or a frame
    // value that is not finite.
    static ReportTag decode(TypedUnarchiver& in, int kind);

    bool operator==(const ReportTag&) const = default;
};

}  // namespace vorn
