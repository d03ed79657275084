// The sheet view record: five values that round-trip, and a damaged body
// that sets what it could read and leaves the rest.

#include "document/SheetViewRecord.h"
#include "engine/ReferenceText.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// A failed parse is reported with its text but does not stop the test, because EXPECT_GT is
// non-fatal; the caller still gets whatever address is then in `a`.
CellAddress at(const char* text) {
    CellAddress a = CellAddress::none();
    EXPECT_GT(isCellNum(text, a, 0), 0) << text;
    return a;
}

// Leaves upperLeft and lowerRight unset, so the round trip also covers addresses that hold no
// cell.
SheetViewRecord sample() {
    SheetViewRecord record;
    record.address = at("B2");
    record.home = at("A1");
    record.visibleRect = {0, 0, 500, 300};
    return record;
}

TEST(SheetViewRecord, WritesFourAddressesAndTheRectangleAndReadsThemBack) {
    const ByteBuffer body = writeSheetViewRecord(sample());
    TypedUnarchiver fields(body);
    // Decoding by hand pins the layout without relying on the reader: address, upperLeft,
    // lowerRight, home, then the rectangle as four floats. An unset address is stored as the
    // double -1.0.
    EXPECT_EQ(fields.decodeDoubleBits(), at("B2").bits);
    EXPECT_EQ(fields.decodeDouble(), -1.0);
    EXPECT_EQ(fields.decodeDouble(), -1.0);
    EXPECT_EQ(fields.decodeDoubleBits(), at("A1").bits);
    for (float want : {0.0f, 0.0f, 500.0f, 300.0f}) EXPECT_EQ(fields.decodeFloat(), want);
    EXPECT_TRUE(fields.atEnd());

    SheetViewRecord read;
    // Filled beforehand so that the isNone check below proves a stored -1.0 overwrites an old
    // address instead of being skipped.
    read.upperLeft = at("C3");
    bool complete = false;
    EXPECT_EQ(readSheetViewRecord(body, read, &complete), (VRect{0, 0, 500, 300}));
    EXPECT_TRUE(complete);
    EXPECT_EQ(read.address, at("B2"));
    EXPECT_TRUE(read.upperLeft.isNone());
    EXPECT_TRUE(read.lowerRight.isNone());
    EXPECT_TRUE(read.hlUl.isNone());
    EXPECT_TRUE(read.hlLr.isNone());
    EXPECT_EQ(read.home, at("A1"));
    EXPECT_EQ(read.visibleRect, (VRect{0, 0, 500, 300}));

    SheetViewRecord range = sample();
    range.upperLeft = at("$A$1");
    range.lowerRight = at("D9");
    // Zero width and height are accepted, unlike the negative width in the damaged cases. 12.5 and
    // 40 are exact as floats, so the comparison can be for equality.
    range.visibleRect = {12.5, 40, 0, 0};
    SheetViewRecord back;
    readSheetViewRecord(writeSheetViewRecord(range), back);
    EXPECT_EQ(back.upperLeft, at("$A$1"));
    EXPECT_EQ(back.lowerRight, at("D9"));
    // The reader derives the highlight corners from the range corners it has just read.
    EXPECT_EQ(back.hlUl, at("$A$1"));
    EXPECT_EQ(back.hlLr, at("D9"));
    // The highlight corners are not part of the body.
    SheetViewRecord highlighted = range;
    highlighted.hlUl = at("Q1");
    EXPECT_EQ(writeSheetViewRecord(highlighted), writeSheetViewRecord(range));
    EXPECT_EQ(back.visibleRect, range.visibleRect);
}

// Reading stops at the first value it cannot take: the fields before keep
// what was read, the fields after keep their old values, and the rectangle
// is the zero one.
TEST(SheetViewRecord, ADamagedBodySetsOnlyTheFieldsBeforeTheDamage) {
    const auto partial = [](auto&& fill) {
        TypedArchiver archiver;
        fill(archiver);
        return archiver.takeData();
    };
    // No body below contains Z99, so a field equal to it was not written by the reader.
    const CellAddress old = at("Z99");
    struct Case {
        const char* name;
        ByteBuffer body;
        // Counts the addresses taken, in body order, from 0 to 4. The rectangle is not counted, so
        // damage there still gives 4.
        int fieldsRead;
    } cases[] = {
        {"two values",
         partial([](TypedArchiver& a) {
             a.encodeDoubleBits(at("B2").bits);
             a.encodeDoubleBits(at("A1").bits);
         }),
         2},
        {"a float where the third address belongs",
         partial([](TypedArchiver& a) {
             a.encodeDoubleBits(at("B2").bits);
             a.encodeDoubleBits(at("A1").bits);
             a.encodeFloat(1.0f);
         }),
         2},
        {"an address that is no cell",
         partial([](TypedArchiver& a) {
             a.encodeDoubleBits(at("B2").bits);
             // The type is right but the value is refused: -1.0 stands for no cell, -2.0 does not.
             a.encodeDouble(-2.0);
         }),
         1},
        {"a rectangle of negative width",
         partial([](TypedArchiver& a) {
             for (int i = 0; i < 4; ++i) a.encodeDoubleBits(at("B2").bits);
             for (float f : {0.0f, 0.0f, -5.0f, 10.0f}) a.encodeFloat(f);
         }),
         4},
        {"a rectangle cut short",
         partial([](TypedArchiver& a) {
             for (int i = 0; i < 4; ++i) a.encodeDoubleBits(at("B2").bits);
             a.encodeFloat(0.0f);
         }),
         4},
        {"no typed stream at all", ByteBuffer{1, 2, 3}, 0},
        {"nothing", ByteBuffer{}, 0},
    };
    for (const Case& c : cases) {
        SheetViewRecord record;
        record.address = record.upperLeft = record.lowerRight = record.home = record.hlUl = record.hlLr = old;
        record.visibleRect = {1, 2, 3, 4};
        // Starts true so that the reader has to clear it itself.
        bool complete = true;
        EXPECT_EQ(readSheetViewRecord(c.body, record, &complete), VRect{}) << c.name;
        EXPECT_FALSE(complete) << c.name;
        const CellAddress* fields[] = {&record.address, &record.upperLeft, &record.lowerRight, &record.home};
        // With fieldsRead 1, field 0 must have changed and fields 1 to 3 must still be Z99.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(*fields[i] == old, i >= c.fieldsRead) << c.name << " field " << i;
        // Each highlight corner changes together with its range corner: hlUl with the second
        // address, hlLr with the third. After two values hlUl is A1 while hlLr is still Z99.
        EXPECT_EQ(record.hlUl == old, c.fieldsRead < 2) << c.name;
        EXPECT_EQ(record.hlLr == old, c.fieldsRead < 3) << c.name;
        // The zero rectangle is only returned; the record keeps its old one even when some of the
        // floats were readable.
        EXPECT_EQ(record.visibleRect, (VRect{1, 2, 3, 4})) << c.name;
    }
}

}  // namespace

}  // namespace vorn
