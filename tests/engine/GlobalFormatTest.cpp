/*
 * Tests the sheet-wide format settings: the defaults set by init, the lower limit on default cell
 * sizes, and the archived record. Init takes its row and column counts from globals, so that test
 * changes them under a guard. The record covers the colours, sizes and switches but neither
 * interfaceController nor otherStuff, and the tests check that reading leaves those two alone.
 * Damaged records must leave the whole object as it was.
 */
#include "engine/CellAddress.h"
#include "engine/EngineSettingsSnapshot.h"
#include "engine/GlobalFormat.h"

#include "RecordFaults.h"

#include "platform/foundation/TypedArchiver.h"
#include "tests/common/SettingsGlobalsGuard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorn {

using recordfaults::record;

namespace {

// Everything a record read may touch, and the two fields it must not.
ByteBuffer stateOf(const GlobalFormat& g) {
    // The record itself serves as the snapshot of the stored fields; the two fields outside it are
    // appended by hand.
    ByteBuffer out = g.writeGlobalFormatRecord();
    const auto p = reinterpret_cast<std::uintptr_t>(g.interfaceController);
    for (unsigned i = 0; i < sizeof p; ++i) out.push_back(static_cast<std::uint8_t>(p >> (8 * i)));
    out.insert(out.end(), g.otherStuff, g.otherStuff + sizeof g.otherStuff);
    return out;
}

// A recognisable non-null address for comparisons. No object lives there, so it must never be
// dereferenced.
CellsInterface* fakeBridge() { return reinterpret_cast<CellsInterface*>(std::uintptr_t{0x1000}); }

}  // namespace

TEST(GlobalFormat, InitGivesTheSheetDefaults) {
    GlobalFormat g;
    {
        // The guard puts the globals back when the inner block ends, which the last two checks of
        // this test confirm. Without it, 300 and 40 would leak into later tests.
        SettingsGlobalsGuard<EngineSettingsSnapshot> settings;
        defaultHi = 300;
        defaultWid = 40;
        g.interfaceController = fakeBridge();
        // Dirties the bytes first, so that the zeros expected below must come from init.
        std::memset(g.otherStuff, 0x5a, sizeof g.otherStuff);
        g.init();
    }

    EXPECT_EQ(g.theSheetColor, 0xffffffu);
    EXPECT_EQ(g.theGridColor, 0xaaaaaau);
    EXPECT_EQ(g._protColor, 0x555555u);
    EXPECT_EQ(g.wid, 72);
    EXPECT_EQ(g.hi, 18);
    EXPECT_EQ(g.numRows, 300);
    EXPECT_EQ(g.numCols, 40);
    EXPECT_EQ(g.hasGrid, 1);
    EXPECT_EQ(g.autoRecalc, 1);
    EXPECT_EQ(g._protected, 0);
    EXPECT_EQ(g.specialProtColor, 1);
    EXPECT_EQ(g.stepMacro, 0);
    EXPECT_EQ(g._debugOn, 0);
    EXPECT_EQ(g._skipProtected, 1);
    EXPECT_EQ(g.hasClearBkg, 1);
    EXPECT_EQ(g.interfaceController, fakeBridge());
    for (char c : g.otherStuff) EXPECT_EQ(c, 0);
    EXPECT_EQ(defaultHi, 20);
    EXPECT_EQ(defaultWid, 20);
}

TEST(GlobalFormat, DefaultSizesNeverFallBelowOnePoint) {
    GlobalFormat g;
    g.init();
    // The limit applies when a size is read out; the fields keep what was stored.
    for (int size : {0, -1, -100000}) {
        g.hi = g.wid = size;
        EXPECT_EQ(g.defaultRowHeight(), 1);
        EXPECT_EQ(g.defaultColumnWidth(), 1);
    }
    g.hi = 25;
    EXPECT_EQ(g.defaultRowHeight(), 25);
}

TEST(GlobalFormatRecord, RoundTripsByteForByteAndKeepsWhatIsNotStored) {
    GlobalFormat g;
    g.init();
    g.theSheetColor = 0x01020304;
    g.wid = 60;
    g.hi = -3;  // kept as stored, only layout reads it as 1
    g.numRows = maxCoord + 1;
    g.numCols = 256;
    g.hasGrid = 0;
    g._protected = 7;
    g._skipProtected = -2;
    g.hasClearBkg = 0;
    // Three colours come first, then ten integers and two characters, each after its tag and with
    // the lowest byte first. The -3 becomes fd ff ff ff and the -2 becomes the single byte fe. The
    // 7 in _protected is stored as it is, not reduced to 1.
    const ByteBuffer expected = {
        'I', 4, 3, 2, 1,       'I', 0xaa, 0xaa, 0xaa, 0,  'I', 0x55, 0x55, 0x55, 0,
        'i', 60, 0, 0, 0,      'i', 0xfd, 0xff, 0xff, 0xff, 'i', 0, 0, 0, 0x40,
        'i', 0, 1, 0, 0,       'i', 0, 0, 0, 0,           'i', 1, 0, 0, 0,
        'i', 7, 0, 0, 0,       'i', 1, 0, 0, 0,           'i', 0, 0, 0, 0,
        'i', 0, 0, 0, 0,       'c', 0xfe,                 'c', 0,          'E'};
    const ByteBuffer written = g.writeGlobalFormatRecord();
    EXPECT_EQ(written, expected);

    GlobalFormat back;
    back.init();
    back.interfaceController = fakeBridge();
    // Marks a byte that the record does not hold, so a reader that cleared the object first would
    // be caught.
    back.otherStuff[97] = 9;
    back.readGlobalFormatRecord(written);
    EXPECT_EQ(back.writeGlobalFormatRecord(), written);
    EXPECT_EQ(back.hi, -3);
    EXPECT_EQ(back._skipProtected, -2);
    EXPECT_EQ(back.interfaceController, fakeBridge());
    EXPECT_EQ(back.otherStuff[97], 9);
}

TEST(GlobalFormatRecord, DamagedRecordsLeaveTheDefaultsAsTheyWere) {
    GlobalFormat g;
    g.init();
    g.numRows = 99;
    g.interfaceController = fakeBridge();
    const auto load = [&g](const ByteBuffer& bytes) { g.readGlobalFormatRecord(bytes); };
    const auto state = [&g] { return stateOf(g); };

    GlobalFormat other;
    other.init();
    other.numCols = 1234;
    const ByteBuffer good = other.writeGlobalFormatRecord();
    recordfaults::expectEveryTruncationRejected(good, load, state);

    // Builds a record with chosen row and column counts. A proper one ends with two characters, so
    // 1 and 3 test a missing and a surplus field.
    const auto fields = [](int numRows, int numCols, int chars) {
        return record([=](TypedArchiver& a) {
            for (int i = 0; i < 3; ++i) a.encodeUInt(0);
            for (int v : {72, 18, numRows, numCols, 1, 1, 0, 1, 0, 0}) a.encodeInt(v);
            for (int i = 0; i < chars; ++i) a.encodeChar(1);
        });
    };
    using recordfaults::expectRejected;
    expectRejected(fields(10, 10, 1), load, state, "a switch missing");
    expectRejected(fields(10, 10, 3), load, state, "a field too many");
    expectRejected(fields(-1, 10, 2), load, state, "negative rows");
    expectRejected(fields(10, -5, 2), load, state, "negative columns");
    // The largest count allowed is maxCoord + 1, so this is the first value refused.
    expectRejected(fields(maxCoord + 2, 10, 2), load, state, "too many rows");
    expectRejected(fields(10, 0x7fffffff, 2), load, state, "too many columns");

    // Both ends of the allowed range are accepted, including a sheet with no rows.
    g.readGlobalFormatRecord(fields(0, maxCoord + 1, 2));
    EXPECT_EQ(g.numRows, 0);
    EXPECT_EQ(g.numCols, maxCoord + 1);

    recordfaults::expectNoisySurvives(good, load, state);
}

}  // namespace vorn
