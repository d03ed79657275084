/*
 * Exercises the table that gives fonts their numbers: lookups that append, growth of its capacity,
 * matching of a pasted table, styling through a Format, and the binary font record. New fonts are
 * numbered in order of arrival, with font 0 there from init on as the fallback for an empty handle
 * or a number outside the table. Records go in through readFontRecord, which either takes the
 * whole record or returns false and leaves the table as it was. Tables made outside the fixture
 * need init before use and free afterwards.
 */
#include "engine/Format.h"
#include "engine/TbFont.h"

#include "FontTestSupport.h"
#include "RecordFaults.h"

#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

namespace vorn {

using recordfaults::record;

namespace {

pFont fontOf(const char* name, float size) {
    pFont f;
    f.newSystemFont(name, size, nullptr);
    return f;
}

struct FontTableFixture : FontFixture {
    TbFont table;
    FontTableFixture() { table.init(); }
    ~FontTableFixture() override { table.free(); }

    // Everything a record read may change, as bytes: the record and which
    // handle font 0 is.
    ByteBuffer state() const {
        ByteBuffer out = table.writeFontRecord();
        // The handle's address is added because the record's names and sizes would look the same
        // if font 0 were swapped for an equal font.
        const auto p = reinterpret_cast<std::uintptr_t>(table.fontAt(0));
        for (unsigned i = 0; i < sizeof p; ++i) out.push_back(static_cast<std::uint8_t>(p >> (8 * i)));
        out.push_back(static_cast<std::uint8_t>(table.hasMatches()));
        return out;
    }
};

struct FontFields {
    std::string name;
    float size;
};

// The count is written as given and not taken from the list, so a test can make the two disagree.
ByteBuffer fontRecord(int capacity, int count, const std::vector<FontFields>& fonts) {
    return record([&](TypedArchiver& a) {
        a.encodeInt(capacity);
        a.encodeInt(count);
        for (const FontFields& f : fonts) {
            a.encodeString(f.name);
            a.encodeFloat(f.size);
        }
    });
}

}  // namespace

TEST_F(FontTableFixture, NewTableHoldsTheUserFont) {
    EXPECT_EQ(table.numFonts(), 1);
    EXPECT_EQ(table.maxFonts(), 64);
    EXPECT_EQ(table.fontAt(0)->getName(), "Helvetica");
    EXPECT_FLOAT_EQ(table.fontAt(0)->getSize(), 12.0f);
    const pFont user = fontOf(nullptr, 12.0f);
    EXPECT_EQ(table.findFontNum(&user), 0);
    EXPECT_EQ(table.numFonts(), 1);
}

TEST_F(FontTableFixture, LookupsAppendWhatIsNewAndFindWhatIsThere) {
    const pFont bigger = fontOf("Helvetica", 14.0f);
    EXPECT_EQ(table.findFontNum(&bigger), 1);
    EXPECT_EQ(table.numFonts(), 2);
    EXPECT_EQ(table.findFontNum(&bigger), 1);
    const pFont user = fontOf("Helvetica", 12.0f);
    EXPECT_EQ(table.findFontNum(&user), 0);
    EXPECT_EQ(table.findFontNum(&bigger), 1);
    EXPECT_EQ(table.numFonts(), 2);

    // A handle without a font is font 0 and adds nothing.
    pFont empty;
    EXPECT_EQ(table.findFontNum(&empty), 0);
    EXPECT_EQ(table.findFontNum(nullptr), 0);
    EXPECT_EQ(table.numFonts(), 2);

    // Numbers outside the table give font 0.
    for (int n : {-1, 2, 1000, std::numeric_limits<int>::min()}) EXPECT_EQ(table.fontAt(n), table.fontAt(0)) << n;
}

TEST_F(FontTableFixture, CapacityGrowsBySixtyFour) {
    // Font 0 takes one of the 64 places, so 63 distinct sizes fill the table exactly; the next new
    // font gets number 64 and raises the capacity to 128.
    for (int i = 1; i < 64; ++i) {
        const pFont f = fontOf("Courier", static_cast<float>(i));
        ASSERT_EQ(table.findFontNum(&f), i);
    }
    EXPECT_EQ(table.numFonts(), 64);
    EXPECT_EQ(table.maxFonts(), 64);
    const pFont f = fontOf("Courier", 100.0f);
    EXPECT_EQ(table.findFontNum(&f), 64);
    EXPECT_EQ(table.maxFonts(), 128);
}

TEST_F(FontTableFixture, PastedTablesAreMatchedOntoTheSheets) {
    TbFont pasted;
    pasted.init();
    ASSERT_TRUE(pasted.readFontRecord(fontRecord(64, 2, {{"Times-Roman", 14.0f}, {"Helvetica", 12.0f}})));
    EXPECT_EQ(pasted.getMatch(1), 1);  // no matches yet
    EXPECT_EQ(pasted.getMatch(77), 77);

    // Pasted font 0, Times-Roman 14, is new to the sheet's table and is appended there as 1;
    // pasted font 1, Helvetica 12, is already there as 0. Matching therefore changes the table
    // passed in.
    pasted.calcMatches(table);
    EXPECT_EQ(pasted.getMatch(0), 1);
    EXPECT_EQ(pasted.getMatch(1), 0);
    EXPECT_EQ(pasted.getMatch(5), 1);  // outside the pasted table: as font 0
    EXPECT_EQ(pasted.getMatch(-1), 1);
    EXPECT_EQ(table.numFonts(), 2);
    EXPECT_EQ(table.fontAt(1)->getName(), "Times-Roman");
    EXPECT_FLOAT_EQ(table.fontAt(1)->getSize(), 14.0f);
    pasted.free();
}

TEST_F(FontTableFixture, FormatsNameTheirFontByNumber) {
    Format f;
    f.init();
    const pFont courier = fontOf("Courier", 10.0f);
    f.setFont(&courier, table);
    EXPECT_EQ(f.fontNum, 1);
    EXPECT_EQ(f.getFont(table)->getName(), "Courier");
    f.fontNum = 42;
    EXPECT_EQ(f.getFont(table), table.fontAt(0));

    f.fontNum = 0;
    const FontHandle* before = table.fontAt(0)->font;
    // Styling finds or appends a font and moves the format's number to it; font 0 itself must keep
    // its handle, since other formats may name it. Bold on Helvetica gives number 2, and bold
    // again turns it off, back to 0.
    f.fontStyle(kFontStyleBold, table);
    EXPECT_EQ(f.fontNum, 2);
    EXPECT_EQ(f.getFont(table)->getName(), "Helvetica-Bold");
    EXPECT_EQ(table.fontAt(0)->font, before);
    f.fontStyle(kFontStyleBold, table);
    EXPECT_EQ(f.fontNum, 0);
    f.fontStyle(kFontStyleLarger, table);
    EXPECT_EQ(f.fontNum, 3);
    EXPECT_FLOAT_EQ(f.getFont(table)->getSize(), 14.0f);

    // Styling leaves a number outside the table alone, although getFont gives font 0 for it: the
    // number stays 42 and nothing is appended to the four fonts there.
    f.fontNum = 42;
    f.fontStyle(kFontStyleBold, table);
    EXPECT_EQ(f.fontNum, 42);
    EXPECT_EQ(table.numFonts(), 4);
}

TEST_F(FontTableFixture, RecordRoundTripsByteForByte) {
    const pFont courier = fontOf("Courier", 10.5f);
    const pFont accented = fontOf("Zapf \xC3\xA9", 9.0f);
    table.findFontNum(&courier);
    table.findFontNum(&accented);
    const ByteBuffer written = table.writeFontRecord();

    // The expected stream is spelled out by hand: a type letter before each value, integers and
    // float bits low byte first, then a closing E. It opens with capacity 64 and count 3.
    ByteBuffer expected = {'i', 64, 0, 0, 0, 'i', 3, 0, 0, 0};
    // The length counts bytes, not characters: the accented name has 7 bytes for 6 characters, and
    // is also the one written with encoding 4 instead of 1.
    const auto font = [&expected](std::uint32_t encoding, const std::string& name, float size) {
        expected.insert(expected.end(), {'I', static_cast<std::uint8_t>(encoding), 0, 0, 0, '@',
                                         static_cast<std::uint8_t>(name.size()), 0, 0, 0});
        expected.insert(expected.end(), name.begin(), name.end());
        const auto bits = std::bit_cast<std::uint32_t>(size);
        expected.insert(expected.end(), {'f', static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                         static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)});
    };
    font(1, "Helvetica", 12.0f);
    font(1, "Courier", 10.5f);
    font(4, "Zapf \xC3\xA9", 9.0f);
    expected.push_back('E');
    EXPECT_EQ(written, expected);

    TbFont back;
    back.init();
    pFont* first = back.fontAt(0);
    ASSERT_TRUE(back.readFontRecord(written));
    EXPECT_EQ(back.fontAt(0), first);  // font 0 keeps its handle
    EXPECT_EQ(back.numFonts(), 3);
    EXPECT_EQ(back.fontAt(2)->getName(), "Zapf \xC3\xA9");
    EXPECT_EQ(back.writeFontRecord(), written);
    back.free();
}

TEST_F(FontTableFixture, UnknownFontsInARecordKeepTheirSize) {
    // Optima comes out as Helvetica but at its recorded 16 points, and still takes number 0, so
    // the fonts after it keep their numbers.
    ASSERT_TRUE(table.readFontRecord(fontRecord(128, 2, {{"Optima", 16.0f}, {"Courier", 11.0f}})));
    EXPECT_EQ(table.maxFonts(), 128);
    EXPECT_EQ(table.fontAt(0)->getName(), "Helvetica");
    EXPECT_FLOAT_EQ(table.fontAt(0)->getSize(), 16.0f);
    EXPECT_EQ(table.fontAt(1)->getName(), "Courier");

    // A capacity below the count is raised to it, so appending still grows.
    ASSERT_TRUE(table.readFontRecord(fontRecord(0, 2, {{"Courier", 1.0f}, {"Courier", 2.0f}})));
    EXPECT_EQ(table.maxFonts(), 2);
    const pFont third = fontOf("Courier", 3.0f);
    EXPECT_EQ(table.findFontNum(&third), 2);
    EXPECT_EQ(table.maxFonts(), 66);
}

TEST_F(FontTableFixture, DamagedRecordsChangeNothing) {
    const pFont courier = fontOf("Courier", 10.0f);
    table.findFontNum(&courier);
    // The state is taken afresh for each record, so a read that changes the table before noticing
    // the damage is caught under that record's label.
    const auto failsUnchanged = [this](const ByteBuffer& bytes, const char* what) {
        const ByteBuffer before = state();
        EXPECT_FALSE(table.readFontRecord(bytes)) << what;
        EXPECT_EQ(state(), before) << what;
    };

    TbFont other;
    other.init();
    const pFont times = fontOf("Times-Roman", 20.0f);
    other.findFontNum(&times);
    const ByteBuffer good = other.writeFontRecord();
    other.free();
    // Each proper prefix must fail, from no bytes at all up to the record that lacks only its
    // closing E.
    for (std::size_t n = 0; n < good.size(); ++n)
        failsUnchanged(ByteBuffer(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), "truncated");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    failsUnchanged(fontRecord(64, 0, {}), "no fonts");
    failsUnchanged(fontRecord(64, -1, {}), "negative count");
    failsUnchanged(fontRecord(64, std::numeric_limits<int>::max(), {{"Courier", 10.0f}}), "huge count");
    failsUnchanged(fontRecord(64, 2, {{"Courier", 10.0f}}), "count above the fonts");
    failsUnchanged(fontRecord(64, 1, {{"Courier", 10.0f}, {"Courier", 11.0f}}), "a font too many");
    failsUnchanged(fontRecord(-64, 1, {{"Courier", 10.0f}}), "negative capacity");
    for (float size : {nan, inf, -inf, 0.0f, -12.0f, 1e9f})
        failsUnchanged(fontRecord(64, 1, {{"Courier", size}}), "unusable size");
    // The length of 8 is passed explicitly, since a string made from the literal alone would end
    // at the zero byte.
    failsUnchanged(fontRecord(64, 1, {{std::string("Cou\0rier", 8), 10.0f}}), "zero byte in a name");
    failsUnchanged(record([](TypedArchiver& a) {
                       a.encodeInt(64);
                       a.encodeInt(1);
                       a.encodeData(ByteBuffer{'A'});  // no encoding before the name
                       a.encodeFloat(10.0f);
                   }),
                   "name without its encoding");
    failsUnchanged(record([](TypedArchiver& a) {
                       a.encodeInt(64);
                       a.encodeInt(1);
                       a.encodeString("Courier");
                       a.encodeDouble(10.0);
                   }),
                   "size as a double");
    failsUnchanged(ByteBuffer{'E'}, "empty stream");

    recordfaults::expectNoisySurvives(
        good,
        [this](const ByteBuffer& bytes) {
            // A refusal is passed on as an ArchiveError. A changed record can still be readable,
            // so one that is accepted must instead write out, read into a second table and write
            // out again to the same bytes.
            if (!table.readFontRecord(bytes)) throw ArchiveError("refused");
            TbFont again;
            again.init();
            ASSERT_TRUE(again.readFontRecord(table.writeFontRecord()));
            ASSERT_EQ(again.writeFontRecord(), table.writeFontRecord());
            again.free();
        },
        [this] { return state(); });
}

}  // namespace vorn
