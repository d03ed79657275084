// The bytes that carry colours, patterns and fonts between wells, and the
// refusal of every other shape of them.
#include "panels/ColorDragData.h"
#include "panels/FontDragData.h"

#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

// Encodes colours, patterns, shapes and fonts to bytes and back, and feeds the decoders data of
// the wrong length, order or content. The decoders answer with an empty optional for bad data,
// while the TbRead functions, which read from a pasteboard, turn both bad data and a missing type
// into 0.
TEST(ColorDragData, CarriesRedAndPatternLowByteFirst) {
    EXPECT_EQ(colorDragData(TbColorFromRGB(255, 0, 0, 0)), (ByteBuffer{0xff, 0, 0, 0}));
    EXPECT_EQ(colorFromDragData({0xff, 0, 0, 0}), 0x000000ffu);
    const ColorWord patterned = TbColorFromRGB(10, 20, 30, 200);
    EXPECT_EQ(colorFromDragData(colorDragData(patterned)), patterned);
    // The pattern travels in the highest byte, the last of the four, so 200 comes back beside the
    // colour.
    EXPECT_EQ(getPatternOnly(*colorFromDragData(colorDragData(patterned))), 200u);
}

TEST(ColorDragData, RefusesEveryOtherLength) {
    for (const ByteBuffer& bad : {ByteBuffer{}, ByteBuffer{1, 2, 3}, ByteBuffer{1, 2, 3, 4, 5}})
        EXPECT_FALSE(colorFromDragData(bad)) << bad.size();
    for (const ByteBuffer& bad : {ByteBuffer{}, ByteBuffer{1, 2}}) EXPECT_FALSE(patternFromDragData(bad)) << bad.size();
    // Pattern 0 is a valid value and must not be mistaken for a refusal, which is an empty
    // optional.
    EXPECT_EQ(patternFromDragData(patternDragData(0)), 0);
    EXPECT_EQ(patternFromDragData({200}), 200);
}

TEST(ColorDragData, ReadersAnswerZeroForAMissingTypeOrBadData) {
    Pasteboard board("colours");
    EXPECT_EQ(TbReadColorFromPasteboard(board), 0u);
    EXPECT_EQ(TbReadPatternFromPasteboard(board), 0);
    board.declareTypes({kTbColorPboardType, kTbPatternPboardType});
    board.setData({1, 2, 3, 4, 5}, kTbColorPboardType);
    board.setData({7, 7}, kTbPatternPboardType);
    EXPECT_FALSE(readColorDragData(board));
    EXPECT_EQ(TbReadColorFromPasteboard(board), 0u);
    EXPECT_FALSE(readPatternDragData(board));
    board.setData({0x11, 0x22, 0x33, 0x04}, kTbColorPboardType);
    board.setData({9}, kTbPatternPboardType);
    // The first byte is the lowest, so 11 22 33 04 reads as 0x04332211.
    EXPECT_EQ(TbReadColorFromPasteboard(board), 0x04332211u);
    EXPECT_EQ(TbReadPatternFromPasteboard(board), 9);
}

TEST(ColorDragData, TheShapeReaderTakesFourBytesLowFirst) {
    Pasteboard board("shapes");
    EXPECT_EQ(TbReadShapeFromPasteboard(board), 0);
    board.declareTypes({kTbShapePboardType});
    board.setData({3, 1, 0}, kTbShapePboardType);
    EXPECT_FALSE(readShapeDragData(board));
    EXPECT_EQ(TbReadShapeFromPasteboard(board), 0);
    board.setData({3, 1, 0, 0}, kTbShapePboardType);
    // Low byte first: 3 + 1 * 256 = 259.
    EXPECT_EQ(TbReadShapeFromPasteboard(board), 259);
}

TEST(FontDragData, RoundTripsNameAndSize) {
    const FontDragRecord font{"Times-Roman", 13.5};
    EXPECT_EQ(fontFromDragData(fontDragData(font)), font);
}

TEST(FontDragData, RefusesTruncatedOrImpossibleRecords) {
    const ByteBuffer good = fontDragData({"Helvetica", 12});
    // Tries each shorter length from empty up to one byte short, so no cut may pass as a complete
    // record.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(fontFromDragData(ByteBuffer(good.begin(), good.begin() + long(cut)))) << cut;
    // The encoder writes these sizes as they are; it is the decoder that demands a finite size
    // above zero.
    for (double size : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(fontFromDragData(fontDragData({"Helvetica", size}))) << size;
    EXPECT_FALSE(fontFromDragData(fontDragData({"", 12})));
    // A correct record followed by one more value: data left over after the size also makes it
    // invalid.
    TypedArchiver extra;
    extra.encodeString("Helvetica");
    extra.encodeDouble(12);
    extra.encodeInt(1);
    EXPECT_FALSE(fontFromDragData(extra.takeData()));
    // Both values are present but in the wrong order; the name has to come first.
    TypedArchiver swapped;
    swapped.encodeDouble(12);
    swapped.encodeString("Helvetica");
    EXPECT_FALSE(fontFromDragData(swapped.takeData()));
}

}  // namespace vorn
