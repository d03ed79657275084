// A dragged text tag's data: its round trip and the drops it refuses.
#include "reports/TagDragData.h"

#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// The four frame values all differ, 3, 4, 60 and 18, so two of them swapped on the way through the
// drag data would break the comparison in the round trip.
ReportTag pageTag() {
    ReportTag tag;
    tag.type = kTagPageNumber;
    tag.mode = 1;
    tag.x = 3;
    tag.y = 4;
    tag.width = 60;
    tag.height = 18;
    tag.text = "Page #";
    tag.hasFont = true;
    tag.fontName = "Helvetica";
    tag.fontSize = 10;
    return tag;
}

// Drag data written by hand: version, kind, then a tag archive with these
// frame and text values.
ByteBuffer handWritten(int version, int kind, float width, const std::string& text) {
    TypedArchiver out;
    out.encodeInt(version);
    out.encodeInt(kind);
    // The kind goes in twice, once for the drag data and once as the first value of the tag
    // archive. The two agree in each case, so a refusal can't come from a mismatch between them.
    out.encodeInt(kind);
    out.encodeInt(0);
    out.encodeFloat(0);
    out.encodeFloat(0);
    out.encodeFloat(width);
    out.encodeFloat(10);
    out.encodeString(text);
    out.encodeInt(0);
    return out.takeData();
}

}  // namespace

TEST(TagDragDataTest, ATagRoundTripsWithTypeModeFrameTextAndFont) {
    const ReportTag tag = pageTag();
    const std::optional<ReportTag> back = readTagDragData(writeTagDragData(tag));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tag);
}

TEST(TagDragDataTest, MalformedDropsAreRefusedWithAReason) {
    const ByteBuffer good = writeTagDragData(pageTag());
    struct Case {
        const char* what;
        ByteBuffer data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", ByteBuffer(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"other version", handWritten(2, kTagText, 10, "x")},
        {"image kind", handWritten(1, kTagImage, 10, "x")},
        {"unknown kind", handWritten(1, 7, 10, "x")},
        {"NaN frame", handWritten(1, kTagText, std::numeric_limits<float>::quiet_NaN(), "x")},
        {"no width", handWritten(1, kTagText, 0, "x")},
        {"100 kB of text", handWritten(1, kTagText, 10, std::string(100 * 1024, 'a'))},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by an earlier refusal can't pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(readTagDragData(c.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The counterpart to the refusals: the same version, kind and frame pass with 1000 characters.
    // This shows the hand-written layout is readable, and that the 102400 characters above fail
    // for their length.
    EXPECT_TRUE(readTagDragData(handWritten(1, kTagText, 10, std::string(1000, 'a'))));
}

}  // namespace vorn
