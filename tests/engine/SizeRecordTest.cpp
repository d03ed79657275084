/*
 * Checks the stored form of a Size table: capacity, axis, number of runs, the runs themselves and
 * a closing sentinel. Expected records are encoded field by field and compared with what
 * writeSizeRecord gives, then read back into another table. Reading takes sizes, numbers and flags
 * from the record but works out the starts again. A record that breaks a rule must be refused with
 * the table left as it was, which is checked by writing the table out and comparing bytes.
 */
#include "engine/CellAddress.h"
#include "engine/GlobalFormat.h"
#include "engine/Size.h"

#include "RecordFaults.h"

#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vorn {

using recordfaults::record;

namespace {

// One run in its stored order. A size of -1 means that the run sets no size of its own, as when a
// row is only hidden or has only a page break.
struct RunFields {
    int start, size, number;
    std::uint32_t flags;
};

// Writes the count as given and adds no sentinel, so that the damaged records below can let the
// count and the runs disagree or end wrongly.
ByteBuffer sizeRecord(int capacity, int axis, int count, const std::vector<RunFields>& runs) {
    return record([&](TypedArchiver& a) {
        a.encodeInt(capacity);
        a.encodeInt(axis);
        a.encodeInt(count);
        for (const RunFields& r : runs) {
            a.encodeInt(r.start);
            a.encodeInt(r.size);
            a.encodeInt(r.number);
            a.encodeUInt(r.flags);
        }
    });
}

constexpr RunFields kSentinelFields{-1, -1, -1, 0};

struct SizeRecordFixture : ::testing::Test {
    GlobalFormat sheet;
    Size rows;
    SizeRecordFixture() {
        sheet.init();
        sheet.numRows = 500;
        rows.init(&sheet, kRowAxis);
    }
};

}  // namespace

TEST_F(SizeRecordFixture, RoundTripsByteForByte) {
    rows.setSizeOf(1, 30);
    rows.hide(2, 1);
    rows.setBreak(4, 1);
    // Row 1 starts after one default row, at 18, and row 2 at 18 + 30 = 48. Row 2 is hidden and
    // takes no room, so row 4 starts after row 3 at 48 + 18 = 66.
    const ByteBuffer expected = sizeRecord(64, 0, 3,
                                           {{18, 30, 1, 0}, {48, -1, 2, kRunHidden}, {66, -1, 4, kRunPageBreak},
                                            kSentinelFields});
    const ByteBuffer written = rows.writeSizeRecord();
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written[0], 'i');

    Size back;
    // Starts on the other axis, so the row axis found below can only come from the record.
    back.init(&sheet, kColumnAxis);
    back.readSizeRecord(written);
    EXPECT_EQ(back.axis(), kRowAxis);
    EXPECT_EQ(back.count(), 3);
    EXPECT_EQ(back.startOf(5), 84);
    EXPECT_EQ(back.writeSizeRecord(), written);

    // The empty table and a grown one.
    Size empty;
    empty.init(&sheet, kColumnAxis);
    EXPECT_EQ(empty.writeSizeRecord(), sizeRecord(64, 1, 0, {kSentinelFields}));
    // Far more runs than the first capacity of 64, so the table has to grow, and the grown
    // capacity must survive in the record.
    for (int n = 0; n < 200; ++n) rows.setSizeOf(n * 3, n % 7);
    const ByteBuffer big = rows.writeSizeRecord();
    back.readSizeRecord(big);
    EXPECT_EQ(back.capacity(), 256);
    EXPECT_EQ(back.writeSizeRecord(), big);
}

TEST_F(SizeRecordFixture, StartsBeyondTheIntRangeAreWrittenAsTheLargestInt) {
    sheet.numRows = maxCoord + 1;
    rows.setSizeOf(0, INT_MAX);
    rows.setSizeOf(3, 10);
    const ByteBuffer written = rows.writeSizeRecord();
    EXPECT_EQ(written, sizeRecord(64, 0, 2, {{0, INT_MAX, 0, 0}, {INT_MAX, 10, 3, 0}, kSentinelFields}));
    Size back;
    back.init(&sheet, kRowAxis);
    back.readSizeRecord(written);
    // In memory the start is 64 bits wide: row 0 takes INT_MAX and rows 1 and 2 take 18 each. The
    // record can hold only INT_MAX, so the true start comes back only because reading adds up the
    // sizes again.
    EXPECT_EQ(back.findNum(3)->start, std::int64_t{INT_MAX} + 36);
    EXPECT_EQ(back.writeSizeRecord(), written);
}

TEST_F(SizeRecordFixture, StoredStartsAreWorkedOutAgain) {
    // The stored starts 999 and -5 are ignored. Row 1 starts at 18 and row 3 at 18 + 30 + 18 = 66,
    // so position 70 falls in row 3.
    rows.readSizeRecord(sizeRecord(64, 0, 2, {{999, 30, 1, 0}, {-5, 10, 3, 0}, kSentinelFields}));
    EXPECT_EQ(rows.findNum(1)->start, 18);
    EXPECT_EQ(rows.findNum(3)->start, 66);
    EXPECT_EQ(rows.numOf(70), 3);
}

TEST_F(SizeRecordFixture, DamagedRecordsLeaveTheTableAsItWas) {
    // The table must hold something, or a refused read that had emptied it would go unnoticed.
    rows.setSizeOf(7, 25);
    rows.hide(9, 1);
    const auto load = [this](const ByteBuffer& bytes) { rows.readSizeRecord(bytes); };
    const auto state = [this] { return rows.writeSizeRecord(); };

    // This record differs from rows in its axis and its runs, so any part of it taken over before
    // a refusal would show in state().
    Size other;
    other.init(&sheet, kColumnAxis);
    other.setSizeOf(1, 5);
    other.setBreak(3, 1);
    const ByteBuffer good = other.writeSizeRecord();
    recordfaults::expectEveryTruncationRejected(good, load, state);

    const struct {
        const char* what;
        ByteBuffer bytes;
    } cases[] = {
        {"negative count", sizeRecord(64, 0, -1, {kSentinelFields})},
        {"huge count", sizeRecord(INT_MAX, 0, INT_MAX - 1, {kSentinelFields})},
        {"count beyond the numbers", sizeRecord(INT_MAX, 0, maxCoord + 2, {kSentinelFields})},
        {"count above the runs", sizeRecord(64, 0, 2, {{0, 5, 1, 0}, kSentinelFields})},
        {"count below the runs", sizeRecord(64, 0, 1, {{0, 5, 1, 0}, {0, 5, 2, 0}, kSentinelFields})},
        {"capacity equal to count", sizeRecord(1, 0, 1, {{0, 5, 1, 0}, kSentinelFields})},
        {"negative capacity", sizeRecord(-64, 0, 0, {kSentinelFields})},
        {"axis 2", sizeRecord(64, 2, 0, {kSentinelFields})},
        {"axis -1", sizeRecord(64, -1, 0, {kSentinelFields})},
        {"runs out of order", sizeRecord(64, 0, 2, {{0, 5, 4, 0}, {0, 5, 2, 0}, kSentinelFields})},
        {"two runs for a number", sizeRecord(64, 0, 2, {{0, 5, 4, 0}, {0, 6, 4, 0}, kSentinelFields})},
        {"negative number", sizeRecord(64, 0, 1, {{0, 5, -2, 0}, kSentinelFields})},
        {"number past maxCoord", sizeRecord(64, 0, 1, {{0, 5, maxCoord + 1, 0}, kSentinelFields})},
        {"size below -1", sizeRecord(64, 0, 1, {{0, -2, 3, 0}, kSentinelFields})},
        {"no sentinel", sizeRecord(64, 0, 1, {{0, 5, 3, 0}})},
        {"wrong sentinel", sizeRecord(64, 0, 1, {{0, 5, 3, 0}, {-1, -1, 8, 0}})},
        {"sentinel with flags", sizeRecord(64, 0, 0, {{-1, -1, -1, kRunHidden}})},
        {"fields after the sentinel", sizeRecord(64, 0, 0, {kSentinelFields, kSentinelFields})},
        {"empty stream", ByteBuffer{'E'}},
        {"flags as int", record([](TypedArchiver& a) {
             // The values are those of a valid empty table; only the flags are encoded as a signed
             // int, so the type alone must cause the refusal.
             for (int v : {64, 0, 0, -1, -1, -1, 0}) a.encodeInt(v);
         })},
    };
    for (const auto& c : cases) recordfaults::expectRejected(c.bytes, load, state, c.what);

    // The largest legal count with a capacity to match is only refused
    // when its runs are missing, without reserving room for them first.
    recordfaults::expectRejected(sizeRecord(maxCoord + 2, 0, maxCoord + 1, {{0, 1, 0, 0}}), load, state,
                                 "runs missing");

    // Whatever bytes the read accepts must leave a sound table: it writes a record that reads back
    // to the same bytes, and its run numbers rise strictly, with no number twice.
    recordfaults::expectNoisySurvives(good, [this](const ByteBuffer& bytes) {
        rows.readSizeRecord(bytes);
        const ByteBuffer again = rows.writeSizeRecord();
        Size reread;
        reread.init(&sheet, kRowAxis);
        reread.readSizeRecord(again);
        ASSERT_EQ(reread.writeSizeRecord(), again);
        for (int i = 1; i < rows.count(); ++i) ASSERT_LT(rows.runAt(i - 1).number, rows.runAt(i).number);
    }, state);
}

}  // namespace vorn
