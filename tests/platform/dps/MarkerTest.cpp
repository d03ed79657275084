// A chart's point marker sent as its usual run of objects paints and leaves
// the state as the same objects do one by one, whether it is painted afresh
// or laid from the picture of one before it, and fails as they would.

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/BosBuilder.h"
#include "platform/dps/OperatorInterpreter.h"
#include "platform/dps/PaintEngine.h"
#include "platform/dps/SystemNames.h"
#include "tests/platform/dps/RunOutcome.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vorn {

namespace {

struct Marker {
    double x, y;
    std::vector<float> deltas;
    float rgb[3];
    float width = 1;
    bool integers = false; // the point as integer objects
};

// The objects of a marker. Broken up, newpath goes as a name by its text:
// the same operator, though no longer the run the interpreter knows.
void addMarker(BosBuilder& b, const Marker& m, bool brokenUp) {
    b.systemName(nameGsave);
    if (brokenUp) b.name("newpath");
    else b.systemName(nameNewpath);
    if (m.integers) b.integer(static_cast<int>(m.x)).integer(static_cast<int>(m.y));
    else b.real(static_cast<float>(m.x)).real(static_cast<float>(m.y));
    b.systemName(nameMoveto);
    for (std::size_t i = 0; i + 1 < m.deltas.size(); i += 2) b.real(m.deltas[i]).real(m.deltas[i + 1]).systemName(nameRlineto);
    b.systemName(nameClosepath).systemName(nameGsave).real(m.rgb[0]).real(m.rgb[1]).real(m.rgb[2]);
    b.systemName(nameSetrgbcolor).systemName(nameFill).systemName(nameGrestore);
    b.real(m.width).systemName(nameSetlinewidth).systemName(nameStroke).systemName(nameGrestore);
}

const std::vector<float> triangle{6, 0, -3, 5};
const std::vector<float> square{5, 0, 0, 5, -5, 0};
const std::vector<float> diamond{3, 3, 3, -3, -3, -3, -3, 3};

// A chart's plot: three series of markers at every quarter-pixel phase,
// over one another in places.
void plot(BosBuilder& b, bool brokenUp) {
    b.real(0.5f).real(0.25f).systemName(nameTranslate);
    b.real(0.2f).real(0.2f).real(0.2f).systemName(nameSetrgbcolor);
    const std::vector<float>* shapes[] = {&triangle, &square, &diamond};
    for (int series = 0; series < 3; ++series) {
        for (int k = 0; k < 48; ++k) {
            const Marker m{6 + k * 3.8 + series * 0.25, 15 + series * 32 + (k % 7) * 2.25, *shapes[series],
                           {series == 0 ? 1.0f : 0.1f, series == 1 ? 0.8f : 0.3f, 0.5f}, series == 2 ? 0.5f : 1.0f,
                           k % 5 == 0};
            addMarker(b, m, brokenUp);
        }
    }
}

}  // namespace

TEST(Marker, PaintsAndLeavesTheStateAsItsObjectsOneByOne) {
    for (const bool batching : {true, false}) {
        SCOPED_TRACE(batching ? "batching" : "no batching");
        const Outcome fast = draw({plot}, false, batching);
        const Outcome slow = draw({plot}, true, batching);
        expectSame(fast, slow);
        // Painted afresh without batching; laid from pictures with it.
        EXPECT_EQ(fast.remembered > 0, batching);
        EXPECT_EQ(slow.remembered, 0u);
    }
    // Each marker in a sequence of its own.
    std::vector<Build> one;
    one.push_back([](BosBuilder& b, bool) { b.real(0.25f).real(0.5f).systemName(nameTranslate); });
    for (int k = 0; k < 20; ++k) {
        one.push_back([k](BosBuilder& b, bool brokenUp) {
            addMarker(b, Marker{10 + k * 7.5, 30, square, {0, 0, 1}, 1}, brokenUp);
        });
    }
    const Outcome fast = draw(one, false);
    expectSame(fast, draw(one, true));
    EXPECT_GT(fast.remembered, 0u);
}

// Markers like the ones before but for one thing, in between many alike:
// each paints and leaves the state, or fails, as the objects one by one.
TEST(Marker, NearMissesPaintAndFailAsTheirObjects) {
    const float infinity = std::numeric_limits<float>::infinity();
    const Marker usual{0, 0, square, {0, 0.5f, 1}, 1};
    struct Case {
        const char* what;
        std::function<void(BosBuilder&, bool)> build; // before and the marker itself
    };
    auto at = [](Marker m, double x, double y) {
        m.x = x;
        m.y = y;
        return m;
    };
    auto marker = [&](Marker m) { return [m](BosBuilder& b, bool brokenUp) { addMarker(b, m, brokenUp); }; };
    auto saves = [](std::size_t n) {
        return [n](BosBuilder& b) {
            for (std::size_t i = 0; i < n; ++i) b.systemName(nameGsave);
        };
    };
    Marker red = at(usual, 60, 40);
    red.rgb[0] = 1;
    Marker wide = at(usual, 60, 40);
    wide.width = 2.5f;
    Marker far = at(usual, 60, 40);
    far.deltas = {5, 0, 0, 3e38f, -5, 0};
    Marker eleven = at(usual, 60, 40);
    eleven.deltas = {};
    for (int k = 0; k < 11; ++k) eleven.deltas.insert(eleven.deltas.end(), {k % 2 ? -1.0f : 1.5f, 0.5f});
    Marker endless = at(usual, 60, 40);
    endless.deltas[2] = infinity;
    const Case cases[] = {
        {"another colour", marker(red)},
        {"another width", marker(wide)},
        {"another phase", marker(at(usual, 60.25, 40.5))},
        {"another matrix",
         [&](BosBuilder& b, bool brokenUp) {
             b.real(1.01f).real(1.01f).systemName(nameScale);
             addMarker(b, at(usual, 60, 40), brokenUp);
         }},
        {"another join",
         [&](BosBuilder& b, bool brokenUp) {
             b.integer(1).systemName(nameSetlinejoin);
             addMarker(b, at(usual, 60, 40), brokenUp);
         }},
        {"a pattern colour",
         [&](BosBuilder& b, bool brokenUp) {
             b.real(1).real(0).real(0).name("VornPatterns").integer(3).systemName(nameGet).name("setpattern");
             addMarker(b, at(usual, 60, 40), brokenUp);
         }},
        {"a clip not a rectangle",
         [&](BosBuilder& b, bool brokenUp) {
             b.systemName(nameNewpath).real(0).real(0).systemName(nameMoveto).real(200).real(0).systemName(nameLineto);
             b.real(0).real(100).systemName(nameLineto).systemName(nameClosepath).systemName(nameClip);
             b.systemName(nameNewpath);
             for (int k = 0; k < 4; ++k) addMarker(b, at(usual, 20 + 10 * k, 40), brokenUp);
         }},
        {"both saves just fit",
         [&](BosBuilder& b, bool brokenUp) {
             saves(PaintEngine::maxSaveDepth - 2)(b);
             addMarker(b, at(usual, 60, 40), brokenUp);
         }},
        {"the inner save past the deepest",
         [&](BosBuilder& b, bool brokenUp) {
             saves(PaintEngine::maxSaveDepth - 1)(b);
             addMarker(b, at(usual, 60, 40), brokenUp);
         }},
        {"the outer save past the deepest",
         [&](BosBuilder& b, bool brokenUp) {
             saves(PaintEngine::maxSaveDepth)(b);
             addMarker(b, at(usual, 60, 40), brokenUp);
         }},
        {"more sides than a marker has", marker(eleven)},
        {"an infinite side", marker(endless)},
        {"a side out of range",
         [&](BosBuilder& b, bool brokenUp) {
             b.real(10).real(10).systemName(nameScale);
             addMarker(b, at(far, 6, 4), brokenUp);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Alike before, then the case, then alike again in a sequence of
        // their own: what is remembered holds only for what it was made of.
        auto alike = [&](double y) {
            return [&, y](BosBuilder& b, bool brokenUp) {
                for (int k = 0; k < 12; ++k) addMarker(b, at(usual, 10 + 10 * k, y), brokenUp);
            };
        };
        const std::vector<Build> sequences{alike(20), c.build, alike(80)};
        expectSame(draw(sequences, false), draw(sequences, true));
    }
}

}  // namespace vorn
