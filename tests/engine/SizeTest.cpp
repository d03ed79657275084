/*
 * Exercises a table that stores a run only for the rows or columns with their own size or flags
 * and works out the rest from the sheet's default. The first tests pin single rules with
 * hand-computed positions: starts and sizes, position back to number, hiding, clamping, growth,
 * walks, and moving or copying blocks. The last test applies random changes both to the table and
 * to a map-based model, then compares counts, sizes, starts, walks and position lookups. The sheet
 * is shared state: the tests change it after init and expect the table to follow.
 */
#include "engine/CellAddress.h"
#include "engine/GlobalFormat.h"
#include "engine/Size.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <vector>

namespace vorn {

namespace {

// The sheet is declared before the two tables because init hands them its address, so it is
// constructed first and outlives them.
struct SizeFixture : ::testing::Test {
    GlobalFormat sheet;
    Size rows;
    Size cols;
    SizeFixture() {
        sheet.init();
        sheet.numRows = 1000;
        sheet.numCols = 100;
        rows.init(&sheet, kRowAxis);
        cols.init(&sheet, kColumnAxis);
    }
    // Goes through startAndSize, not startOf, because startOf also places the built-in walk that
    // thisSizePlus continues.
    std::int64_t start(int n) const {
        std::int64_t s = 0;
        int size = 0;
        rows.startAndSize(n, s, size);
        return s;
    }
};

}  // namespace

TEST_F(SizeFixture, EmptyTableUsesTheDefaults) {
    std::int64_t s = 0;
    int size = 0;
    rows.startAndSize(10, s, size);
    EXPECT_EQ(s, 180);
    EXPECT_EQ(size, 18);
    // 185 / 18 rounds down to row 10. 180 is exactly where row 10 starts, and 179 still belongs to
    // row 9.
    EXPECT_EQ(rows.numOf(185), 10);
    EXPECT_EQ(rows.numOf(180), 10);
    EXPECT_EQ(rows.numOf(179), 9);
    EXPECT_EQ(cols.startOf(3), 216);
    EXPECT_EQ(cols.sizeOf(3), 72);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(rows.capacity(), 64);
    EXPECT_EQ(rows.findNum(5)->number, -1);  // the sentinel
    EXPECT_EQ(rows.runAt(0).size, -1);
}

TEST_F(SizeFixture, OwnSizeMovesTheRowsAfterIt) {
    rows.setSizeOf(3, 40);
    std::int64_t s = 0;
    int size = 0;
    rows.startAndSize(3, s, size);
    EXPECT_EQ(s, 54);
    EXPECT_EQ(size, 40);
    // Row 3 starts at 3 * 18 = 54 and is 40 high, so row 4 starts at 94 instead of 72.
    EXPECT_EQ(start(4), 94);
    EXPECT_EQ(start(2), 36);
    EXPECT_EQ(start(0), 0);
    EXPECT_EQ(start(10), 94 + 6 * 18);
    EXPECT_EQ(rows.numOf(60), 3);
    EXPECT_EQ(rows.numOf(93), 3);
    // Position 94 is both the end of row 3 and the start of row 4. A row with a run holds both its
    // ends, as the model below spells out, so 95 is the first position that gives row 4.
    EXPECT_EQ(rows.numOf(95), 4);
    EXPECT_EQ(rows.numOf(53), 2);

    rows.setSizeOf(3, -1);  // default again, the run stays
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(start(4), 72);
    rows.resetSizeOf(3);
    EXPECT_EQ(rows.count(), 0);
}

TEST_F(SizeFixture, HiddenRowsGiveTheVisibleRowBeforeThem) {
    rows.hide(5, 1);
    EXPECT_EQ(rows.sizeOf(5), 0);
    EXPECT_EQ(rows.isHidden(5), 1);
    EXPECT_EQ(start(6), start(5));
    // Rows 5 and 6 both start at 90. That position falls on the hidden row's empty span, so the
    // answer steps back to visible row 4, while 91 is inside row 6.
    EXPECT_EQ(rows.numOf(start(6)), 4);
    EXPECT_EQ(rows.numOf(start(6) + 1), 6);

    for (int n = 0; n <= 5; ++n) rows.hide(n, 1);
    EXPECT_EQ(start(6), 0);
    EXPECT_EQ(rows.numOf(0), 6);  // every row before is hidden: the first visible after

    // A block of hidden rows that does not reach row 0.
    for (int n = 0; n <= 2; ++n) rows.hide(n, 0);
    // Rows 3 to 5 are hidden and all start at 54, as does row 6, so both lookups step back to row
    // 2.
    EXPECT_EQ(rows.numOf(start(4)), 2);
    EXPECT_EQ(rows.numOf(start(6)), 2);
}

TEST_F(SizeFixture, ShowingAndClearingFlagsDropsEmptyRuns) {
    rows.hide(7, 1);
    rows.hide(7, 0);
    // A run left with neither a size nor a flag is removed, not kept as an empty entry.
    EXPECT_EQ(rows.count(), 0);
    rows.hide(8, 0);  // no run, nothing to clear
    EXPECT_EQ(rows.count(), 0);

    rows.setSizeOf(9, 30);
    rows.hide(9, 1);
    rows.hide(9, 0);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.sizeOf(9), 30);

    rows.setBreak(4, 1);
    rows.hide(4, 1);
    EXPECT_EQ(rows.isBroken(4), 1);
    // resetSizeOf takes away only the size. Row 4 still has its break and hidden flags, and its
    // run goes when the second of them is cleared.
    rows.resetSizeOf(4);  // flags left: the run stays
    EXPECT_EQ(rows.count(), 2);
    rows.setBreak(4, 0);
    rows.hide(4, 0);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.isBroken(4), 0);
}

TEST_F(SizeFixture, NumbersAreClampedToTheSheet) {
    EXPECT_EQ(rows.numOf(1'000'000'000), 999);
    // numOfBorder may answer one past the last row, 1000 here, because it names an edge, whereas
    // numOf stops at the last row, 999.
    EXPECT_EQ(rows.numOfBorder(1'000'000'000), 1000);
    EXPECT_EQ(rows.numOf(INT64_MAX), 999);
    EXPECT_EQ(rows.numOf(-50), 0);
    EXPECT_EQ(rows.numOf(INT64_MIN), 0);
    EXPECT_EQ(rows.numOfBorder(-1), 0);
    rows.setSizeOf(999, 5);
    EXPECT_EQ(rows.numOf(INT64_MAX), 999);

    sheet.numRows = 0;
    // With no rows at all the answer is 0, not the -1 that "last row" would give.
    EXPECT_EQ(rows.numOf(100), 0);
    EXPECT_EQ(rows.numOfBorder(100), 0);

    // Numbers outside the sheet's range make no run.
    rows.setSizeOf(-1, 30);
    rows.hide(maxCoord + 1, 1);
    rows.setBreak(INT_MIN, 1);
    // The one run is row 999's from above. It stays although the sheet now has no rows.
    EXPECT_EQ(rows.count(), 1);
}

TEST_F(SizeFixture, ADefaultBelowOnePointCountsAsOne) {
    for (int d : {0, -7}) {
        sheet.hi = d;
        EXPECT_EQ(rows.defaultSize(), 1);
        EXPECT_EQ(start(10), 10);
        EXPECT_EQ(rows.numOf(10), 10);
        EXPECT_EQ(rows.sizeOf(4), 1);
    }
}

TEST_F(SizeFixture, StartsFollowAChangedDefault) {
    rows.setSizeOf(2, 10);
    EXPECT_EQ(start(5), 36 + 10 + 36);
    sheet.hi = 20;  // the owner may or may not call setDefault
    EXPECT_EQ(start(5), 40 + 10 + 40);
    rows.setDefault();
    // The start stored in the run is checked only after setDefault: 2 * 20 = 40. Before that call
    // only the computed starts are expected to be right.
    EXPECT_EQ(rows.findNum(2)->start, 40);
}

TEST_F(SizeFixture, PositionsOfAHugeSheetNeedSixtyFourBits) {
    sheet.numRows = maxCoord + 1;
    rows.setSizeOf(0, INT_MAX);
    rows.setSizeOf(maxCoord, INT_MAX);
    // Row 0 takes INT_MAX and rows 1 to maxCoord - 1 take 18 each. The factor is widened before
    // multiplying so that the product is not computed in int.
    const std::int64_t last = std::int64_t{INT_MAX} + std::int64_t{maxCoord - 1} * 18;
    EXPECT_EQ(start(maxCoord), last);
    EXPECT_EQ(rows.numOf(last + 5), maxCoord);
    EXPECT_EQ(rows.numOf(last - 1), maxCoord - 1);
    // One point past the end of the last row, so the border is the row count itself.
    EXPECT_EQ(rows.numOfBorder(last + std::int64_t{INT_MAX} + 1), maxCoord + 1);
    EXPECT_EQ(start(maxCoord / 2), INT_MAX + std::int64_t{maxCoord / 2 - 1} * 18);
}

TEST_F(SizeFixture, CapacityDoublesBeforeTheLastPlaceIsUsed) {
    for (int n = 0; n < 63; ++n) rows.setSizeOf(2 * n, 5);
    EXPECT_EQ(rows.capacity(), 64);
    // The table holds 63 runs at the even numbers 0 to 124. Row 1 becomes the 64th, which doubles
    // the capacity instead of filling the last place.
    rows.hide(1, 1);
    EXPECT_EQ(rows.count(), 64);
    EXPECT_EQ(rows.capacity(), 128);
}

TEST_F(SizeFixture, WalksStepThroughSizesAndBreaks) {
    rows.setSizeOf(2, 30);
    rows.hide(3, 1);
    rows.setBreak(3, 1);
    rows.setBreak(5, 1);
    const int expectedSize[] = {18, 30, 0, 18, 18, 18, 18};
    // The walk starts at row 1, so index 4 is row 5. The break on row 3 is reported as 0 because
    // that row is hidden, and it does not pass on to row 4.
    const int expectedBreak[] = {0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(rows.startOf(1), 18);
    for (int i = 0; i < 7; ++i) {
        int brk = -1;
        EXPECT_EQ(rows.thisSizePlus(brk), expectedSize[i]) << i;
        EXPECT_EQ(brk, expectedBreak[i]) << i;
    }

    // Walks of their own may nest.
    SizeWalk outer = rows.walkFrom(1);
    EXPECT_EQ(outer.thisSizePlus(), 18);
    SizeWalk inner = rows.walkFrom(0);
    for (int i = 0; i < 4; ++i) inner.thisSizePlus();
    EXPECT_EQ(outer.thisSizePlus(), 30);
    // number() is the row the next step will read: rows 1 and 2 are done.
    EXPECT_EQ(outer.number(), 3);

    // A change in the middle of a walk neither crashes nor reads a run for
    // the wrong number.
    rows.startOf(0);
    rows.thisSizePlus();
    // The walk now stands at row 1. These two calls insert runs ahead of the one for row 2, so a
    // remembered place in the table would no longer fit its number.
    rows.setSizeOf(0, 50);
    rows.setSizeOf(1, 60);
    EXPECT_EQ(rows.thisSizePlus(), 60);
    for (int n = 0; n < 20; ++n) rows.resetSizeOf(n);
    // resetSizeOf left the runs of rows 3 and 5 in place for their flags, so these must be cleared
    // before the count can reach 0.
    rows.hide(3, 0);
    rows.setBreak(3, 0);
    rows.setBreak(5, 0);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(rows.thisSizePlus(), 18);
    EXPECT_EQ(outer.thisSizePlus(), 18);
}

TEST_F(SizeFixture, MovingABlockCarriesItsRuns) {
    rows.hide(0, 1);
    rows.setSizeOf(2, 20);
    rows.setSizeOf(4, 40);
    rows.setSizeOf(10, 99);
    rows.setBreak(12, 1);
    rows.setSizeOf(20, 7);
    rows.moveRangeTo(2, 4, 10, 12);
    // Row 0 lies outside both blocks, yet a move also clears its hidden flag, and its run, now
    // empty, is dropped.
    EXPECT_EQ(rows.isHidden(0), 0);
    EXPECT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.sizeOf(10), 20);
    EXPECT_EQ(rows.sizeOf(12), 40);
    EXPECT_EQ(rows.isBroken(12), 0);
    EXPECT_EQ(rows.sizeOf(2), 18);
    EXPECT_EQ(rows.sizeOf(20), 7);
    EXPECT_EQ(start(11), 10 * 18 + 20);

    // Runs pushed past the last number, or below 0, are dropped.
    rows.moveRangeTo(10, 20, maxCoord - 5, maxCoord + 5);
    // The shift is maxCoord - 15: the runs at 10 and 12 land on maxCoord - 5 and maxCoord - 3, but
    // the one at 20 would land on maxCoord + 5.
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.sizeOf(maxCoord - 5), 20);
    EXPECT_EQ(rows.sizeOf(maxCoord - 3), 40);
    rows.moveRangeTo(maxCoord - 5, maxCoord, -10, -5);
    EXPECT_EQ(rows.count(), 0);
}

TEST_F(SizeFixture, CopyingABlockKeepsTheSourceAndNeverDoublesANumber) {
    rows.setSizeOf(2, 20);
    rows.setSizeOf(3, 30);
    rows.hide(4, 1);
    rows.setSizeOf(5, 50);
    rows.copyRangeTo(2, 4, 3, 5);  // overlapping
    EXPECT_EQ(rows.count(), 4);
    EXPECT_EQ(rows.sizeOf(2), 20);
    EXPECT_EQ(rows.sizeOf(3), 20);
    EXPECT_EQ(rows.sizeOf(4), 30);
    EXPECT_EQ(rows.isHidden(5), 1);
    // Strictly rising numbers prove both the order and that no number has two runs.
    for (int i = 1; i < rows.count(); ++i) EXPECT_LT(rows.runAt(i - 1).number, rows.runAt(i).number);

    // A destination given shorter than the source still gets every run once.
    rows.copyRangeTo(2, 5, 40, 40);
    EXPECT_EQ(rows.sizeOf(40), 20);
    // The shift is 38, so the hidden row 5 lands on 43, beyond the given destination of 40 to 40.
    EXPECT_EQ(rows.isHidden(43), 1);
    for (int i = 1; i < rows.count(); ++i) EXPECT_LT(rows.runAt(i - 1).number, rows.runAt(i).number);
}

// Random changes checked against a plain model that lays out every number
// one by one, for defaults of 1 and 18 points.
namespace {

struct ModelRun {
    int size = -1;
    std::uint32_t flags = 0;
};

struct Model {
    std::map<int, ModelRun> runs;
    int d = 18;
    int numbers = 0;

    int sizeOf(int n) const {
        const auto it = runs.find(n);
        if (it == runs.end()) return d;
        if (it->second.flags & kRunHidden) return 0;
        return it->second.size == -1 ? d : it->second.size;
    }
    bool hidden(int n) const {
        const auto it = runs.find(n);
        return it != runs.end() && (it->second.flags & kRunHidden);
    }
    // Not used after a size change: a run set to size -1 stays until its size is reset, one of its
    // flags is cleared or a block lands on it.
    void drop(int n) {
        const auto it = runs.find(n);
        if (it != runs.end() && it->second.size == -1 && !(it->second.flags & (kRunHidden | kRunPageBreak)))
            runs.erase(it);
    }
    void carry(int sf, int sl, int df, int dl, bool keep) {
        std::map<int, ModelRun> out;
        const int shift = df - sf;
        for (const auto& [n, r] : runs) {
            // The cleared area is the given destination together with the shifted source. Copying
            // 2..5 to 40..40 therefore clears 40 to 43.
            const bool inDest = (n >= df && n <= dl) || (sf <= sl && n >= sf + shift && n <= sl + shift);
            const bool inSource = n >= sf && n <= sl;
            if ((!inSource || keep) && !inDest) out[n] = r;
        }
        // Reads the old map and writes the new one, so overlapping blocks carry the values from
        // before the change.
        for (const auto& [n, r] : runs)
            if (n >= sf && n <= sl && n + shift >= 0 && n + shift <= maxCoord) out[n + shift] = r;
        runs = out;
        // The count comes first because runs[0] would create a run that was not there.
        if (runs.count(0)) {
            runs[0].flags &= ~kRunHidden;
            drop(0);
        }
    }
    // Every number laid out one by one: its span and whether it has a run.
    struct Layout {
        std::vector<std::int64_t> start, end;
        std::vector<bool> hasRun;
    };
    Layout layout(int limit) const {
        Layout l;
        std::int64_t at = 0;
        for (int m = 0; m < limit; ++m) {
            l.start.push_back(at);
            at += sizeOf(m);
            l.end.push_back(at);
            l.hasRun.push_back(runs.count(m) != 0);
        }
        return l;
    }
    // A run's span holds both its ends, a default number's only its start.
    std::int64_t numOf(std::int64_t x, const Layout& l) const {
        const int limit = static_cast<int>(l.start.size());
        int n = -1;
        // For d = 18, -2 / 18 is 0, so the lookup goes on with number 0. For d = 1 the quotient -2
        // is returned and the caller clamps it to 0.
        if (x < 0) {
            // Before the first number: the division rounds toward zero.
            if (x / d < 0) return x / d;
            n = 0;
        }
        // The first match wins, so a shared edge goes to the earlier number if that has a run. A
        // hidden number has equal ends and is matched only at that single position.
        for (int m = 0; n < 0 && m < limit; ++m)
            if (l.start[m] <= x && (l.hasRun[m] ? x <= l.end[m] : x < l.end[m])) n = m;
        if (n < 0) return limit;  // beyond the laid-out numbers
        if (hidden(n)) {
            int m = n;
            while (m >= 0 && hidden(m)) --m;
            if (m >= 0) return m;
            m = n;
            while (hidden(m)) ++m;
            return m;
        }
        return n;
    }
};

}  // namespace

TEST(SizeModel, RandomChangesAgreeWithALayoutOfEveryNumber) {
    for (int d : {18, 1}) {
        GlobalFormat sheet;
        sheet.init();
        sheet.hi = d;
        sheet.numRows = 400;
        Size rows;
        rows.init(&sheet, kRowAxis);
        Model model;
        model.d = d;
        std::mt19937 rng(static_cast<unsigned>(d));
        // A small range makes operations often hit numbers that already have runs.
        const auto num = [&] { return static_cast<int>(rng() % 120); };
        for (int step = 0; step < 1500; ++step) {
            const int op = static_cast<int>(rng() % 10);
            const int n = num();
            if (op < 3) {
                // Gives -1 to 38, so "default" and zero sizes occur too.
                const int size = static_cast<int>(rng() % 40) - 1;
                rows.setSizeOf(n, size);
                model.runs[n].size = size;
            } else if (op < 5) {
                const int on = static_cast<int>(rng() % 2);
                rows.hide(n, on);
                if (on) model.runs[n].flags |= kRunHidden;
                else if (model.runs.count(n)) { model.runs[n].flags &= ~kRunHidden; model.drop(n); }
            } else if (op < 6) {
                const int on = static_cast<int>(rng() % 2);
                rows.setBreak(n, on);
                if (on) model.runs[n].flags |= kRunPageBreak;
                else if (model.runs.count(n)) { model.runs[n].flags &= ~kRunPageBreak; model.drop(n); }
            } else if (op < 8) {
                rows.resetSizeOf(n);
                const auto it = model.runs.find(n);
                if (it != model.runs.end()) {
                    if (it->second.flags & (kRunHidden | kRunPageBreak)) it->second.size = -1;
                    else model.runs.erase(it);
                }
            } else {
                const int len = static_cast<int>(rng() % 8);
                // About one time in four the destination length is drawn separately, so it may
                // differ from the source's.
                const int destLen = rng() % 4 == 0 ? static_cast<int>(rng() % 8) : len;
                const int df = num();
                const bool keep = op == 9;
                if (keep) rows.copyRangeTo(n, n + len, df, df + destLen);
                else rows.moveRangeTo(n, n + len, df, df + destLen);
                model.carry(n, n + len, df, df + destLen, keep);
            }
            if (step % 50 != 0) continue;

            ASSERT_EQ(rows.count(), static_cast<int>(model.runs.size())) << step;
            std::int64_t at = 0;
            rows.startOf(0);
            SizeWalk walk = rows.walkFrom(0);
            // Blocks are at most 8 long and start at 119 or below, so no run lies beyond 126 and
            // 200 numbers cover them all.
            for (int m = 0; m < 200; ++m) {
                std::int64_t s = 0;
                int size = 0;
                rows.startAndSize(m, s, size);
                ASSERT_EQ(s, at) << "start of " << m << " at step " << step;
                ASSERT_EQ(size, model.sizeOf(m)) << m;
                ASSERT_EQ(rows.thisSizePlus(), size) << m;
                ASSERT_EQ(walk.thisSizePlus(), size) << m;
                ASSERT_EQ(rows.isHidden(m), model.hidden(m) ? 1 : 0) << m;
                at += size;
            }
            const Model::Layout laidOut = model.layout(400);
            for (std::int64_t x = -2; x < at; x += 1 + static_cast<std::int64_t>(rng() % 5)) {
                const std::int64_t expected = std::min<std::int64_t>(model.numOf(x, laidOut), 399);
                ASSERT_EQ(rows.numOf(x), std::max<std::int64_t>(expected, 0)) << "x " << x << " at step " << step;
            }
        }
    }
}

}  // namespace vorn
