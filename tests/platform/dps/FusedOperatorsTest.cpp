// Every short cut of the operator stream paints, fails and leaves the state
// as the same objects run one by one, with and without batching. A row of
// the table without a run here fails the test, so no short cut comes in
// without its twin.

#include "platform/dps/FusedOperators.h"
#include "platform/dps/SystemNames.h"
#include "tests/platform/dps/RunOutcome.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace vorn {

namespace {

// The operator, by index as the drawing client sends it, or by its text
// when broken up.
void op(BosBuilder& b, int name, bool brokenUp) {
    if (brokenUp) b.name(systemNameText(name));
    else b.systemName(name);
}

void colour(BosBuilder& b, float r, float g, float bl, bool brokenUp) {
    b.real(r).real(g).real(bl);
    op(b, nameSetrgbcolor, brokenUp);
}

void marker(BosBuilder& b, float x, float y, const std::vector<float>& deltas, bool brokenUp) {
    op(b, nameGsave, brokenUp);
    op(b, nameNewpath, brokenUp);
    b.real(x).real(y);
    op(b, nameMoveto, brokenUp);
    for (std::size_t i = 0; i + 1 < deltas.size(); i += 2) {
        b.real(deltas[i]).real(deltas[i + 1]);
        op(b, nameRlineto, brokenUp);
    }
    op(b, nameClosepath, brokenUp);
    op(b, nameGsave, brokenUp);
    colour(b, 0.9f, 0.2f, 0.1f, brokenUp);
    op(b, nameFill, brokenUp);
    op(b, nameGrestore, brokenUp);
    b.real(1);
    op(b, nameSetlinewidth, brokenUp);
    op(b, nameStroke, brokenUp);
    op(b, nameGrestore, brokenUp);
}

void shape(BosBuilder& b, float x, bool brokenUp) {
    op(b, nameNewpath, brokenUp);
    b.real(x).real(10);
    op(b, nameMoveto, brokenUp);
    b.real(x + 30).real(40);
    op(b, nameLineto, brokenUp);
    b.real(x).real(50);
    op(b, nameLineto, brokenUp);
    op(b, nameClosepath, brokenUp);
}

// A column: its fill in a saved state, as four numbers or an array, and
// its outline when one is given.
void column(BosBuilder& b, float x, bool asArray, bool withColour, const float* outline, bool brokenUp) {
    op(b, nameGsave, brokenUp);
    if (withColour) colour(b, 0.1f, 0.4f, 0.8f, brokenUp);
    const float rect[4] = {x, 20, 6.5f, 70};
    if (asArray) b.numbers(rect, 4);
    else b.real(rect[0]).real(rect[1]).real(rect[2]).real(rect[3]);
    op(b, nameRectfill, brokenUp);
    op(b, nameGrestore, brokenUp);
    if (!outline) return;
    b.real(outline[0]).real(outline[1]).real(outline[2]).real(outline[3]);
    op(b, nameRectstroke, brokenUp);
}

void ticks(BosBuilder& b, int count, float length, bool brokenUp, float across = 0) {
    for (int k = 0; k < count; ++k) {
        b.real(5 + 3.5f * k).real(100);
        op(b, nameMoveto, brokenUp);
        b.real(k == count / 2 ? across : 0).real(length);
        op(b, nameRlineto, brokenUp);
    }
    op(b, nameStroke, brokenUp);
}

// A scale under which a step of 3e38 along x runs to infinity, while the
// matrix stays invertible.
void hugeScale(BosBuilder& b, bool brokenUp) {
    for (int k = 0; k < 10; ++k) {
        b.real(1e30f).real(1e-30f);
        op(b, nameScale, brokenUp);
    }
}

struct Sample {
    const char* row;
    const char* what;
    Build build;
    bool fails = false;
};

const std::vector<float> square{5, 0, 0, 5, -5, 0};

std::vector<Sample> samples() {
    const float outline[4] = {40, 20, 6.5f, 70};
    return {
        {"point marker", "a row of markers",
         [](BosBuilder& b, bool brokenUp) {
             b.real(0.25f).real(0.5f);
             op(b, nameTranslate, brokenUp);
             for (int k = 0; k < 12; ++k) marker(b, 10 + 7.25f * k, 30 + (k % 3), square, brokenUp);
         }},
        {"point marker", "a side out of range",
         [](BosBuilder& b, bool brokenUp) {
             marker(b, 10, 10, square, brokenUp);
             hugeScale(b, brokenUp);
             marker(b, 0, 0, {5, 0, 3e38f, 5, -5, 0}, brokenUp);
         },
         true},
        {"fill in a saved state", "shapes filled in their own colour, then outlined",
         [](BosBuilder& b, bool brokenUp) {
             for (int k = 0; k < 3; ++k) {
                 shape(b, 10 + 50 * k, brokenUp);
                 op(b, nameGsave, brokenUp);
                 if (k != 1) colour(b, 0.2f * k, 0.7f, 0.3f, brokenUp);
                 op(b, nameFill, brokenUp);
                 op(b, nameGrestore, brokenUp);
                 op(b, nameStroke, brokenUp);
             }
         }},
        {"column filled and outlined", "columns of four numbers and of arrays",
         [outline](BosBuilder& b, bool brokenUp) {
             column(b, 40, false, true, outline, brokenUp);
             const float second[4] = {60.5f, 20, 6.5f, 70};
             column(b, 60.5f, true, false, second, brokenUp);
         }},
        {"rectangles filled in a saved state", "fills without an outline, and one whose outline is not finite",
         [](BosBuilder& b, bool brokenUp) {
             column(b, 10, true, true, nullptr, brokenUp);
             column(b, 30, false, false, nullptr, brokenUp);
             const float endless[4] = {50, 20, std::numeric_limits<float>::infinity(), 10};
             column(b, 50, false, true, endless, brokenUp);
         },
         true},
        {"moves and lines", "an axis's ticks",
         [](BosBuilder& b, bool brokenUp) { ticks(b, 40, 6, brokenUp); }},
        {"moves and lines", "a tick out of range",
         [](BosBuilder& b, bool brokenUp) {
             ticks(b, 6, 6, brokenUp);
             hugeScale(b, brokenUp);
             ticks(b, 6, 3, brokenUp, 3e38f);
         },
         true},
    };
}

}  // namespace

TEST(FusedOperators, EveryRowRunsAsItsObjectsOneByOne) {
    const std::vector<Sample> all = samples();
    const auto rows = fusedOperators();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows[row].name);
        bool sampled = false;
        for (const Sample& sample : all) {
            if (std::string(sample.row) != rows[row].name) continue;
            sampled = true;
            SCOPED_TRACE(sample.what);
            for (const bool batching : {true, false}) {
                SCOPED_TRACE(batching ? "batching" : "no batching");
                const Outcome fused = draw({sample.build}, false, batching);
                const Outcome slow = draw({sample.build}, true, batching);
                expectSame(fused, slow);
                EXPECT_GT(fused.fusedRuns[row], 0u);
                EXPECT_EQ(std::accumulate(slow.fusedRuns.begin(), slow.fusedRuns.end(), std::uint64_t(0)), 0u);
                EXPECT_EQ(fused.error.empty(), !sample.fails) << fused.error;
            }
        }
        EXPECT_TRUE(sampled) << "no run of this short cut is held to its objects";
    }
}

// Each row starts with the kind of object it is asked at, and the rows of
// one kind stand together, as the interpreter asks them.
TEST(FusedOperators, RowsOfOneStartStandTogether) {
    std::size_t asked = 0;
    for (const FusedStart start : {FusedStart::Gsave, FusedStart::Number}) {
        for (const FusedOperator& row : fusedOperatorsStartingWith(start)) EXPECT_EQ(row.start, start) << row.name;
        asked += fusedOperatorsStartingWith(start).size();
    }
    EXPECT_EQ(asked, fusedOperators().size());
}

}  // namespace vorn
