// Relative path steps land where the same absolute step would, under every
// kind of matrix, and fail as PostScript says without a current point or
// under a matrix with no inverse. A short path kept as its calls holds the
// very elements a QPainterPath made by them does, and the engine's path is
// that path whichever form it is kept in.

#include "platform/dps/PaintEngine.h"
#include "platform/dps/PostScriptError.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

std::string errorOf(PaintEngine& engine, void (*step)(PaintEngine&)) {
    try {
        step(engine);
    } catch (const PostScriptError& e) {
        return e.what();
    }
    return "";
}

using Calls = std::vector<CurrentPath::Call>;

QPainterPath wholePathOf(const Calls& calls) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const CurrentPath::Call& c : calls) {
        if (c.type == CurrentPath::Move) path.moveTo(c.x, c.y);
        else if (c.type == CurrentPath::Line) path.lineTo(c.x, c.y);
        else path.closeSubpath();
    }
    return path;
}

// The elements of both forms, exactly; false when the calls do not fit.
::testing::AssertionResult sameElements(const Calls& calls) {
    CurrentPath inlined;
    for (const CurrentPath::Call& c : calls) {
        if (!inlined.add(c.type, QPointF(c.x, c.y))) return ::testing::AssertionFailure() << "did not fit";
    }
    QPainterPath::Element elements[CurrentPath::maxElements];
    const int count = inlined.elements(elements);
    const QPainterPath whole = wholePathOf(calls);
    if (count != whole.elementCount()) {
        return ::testing::AssertionFailure() << count << " elements, not " << whole.elementCount();
    }
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = whole.elementAt(i);
        if (elements[i].type != e.type || elements[i].x != e.x || elements[i].y != e.y) {
            return ::testing::AssertionFailure() << "element " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PaintEnginePath, InlineCallsHoldTheElementsOfTheWholePath) {
    constexpr auto M = CurrentPath::Move;
    constexpr auto L = CurrentPath::Line;
    constexpr auto C = CurrentPath::Close;
    const double tiny = 1e-14;
    const std::vector<Calls> cases = {
        {},
        {{1, 2, M}},
        {{1, 2, M}, {3, 4, M}, {5, 6, L}},                          // a move after a move
        {{0, 0, M}, {4, 0, L}, {2, 4, L}, {0, 0, C}},               // a marker's triangle
        {{1, 1, M}, {1, 1, L}, {0, 0, C}, {2, 2, L}},               // a line to where it is, closing nothing
        {{0, 0, C}, {1, 1, M}, {0, 0, C}},                          // closing an empty path
        {{1, 1, M}, {5, 1, L}, {5, 5, L}, {0, 0, C}, {9, 9, L}, {0, 0, C}},  // a line after a close
        {{1, 1, M}, {5, 1, L}, {1 + tiny, 1, L}, {0, 0, C}},        // closing next to the start
        {{1, 1, M}, {5, 1, L}, {1, 1, L}, {0, 0, C}, {7, 7, M}, {8, 7, L}, {0, 0, C}},
        {{0, 0, M}, {tiny, 0, L}, {0, tiny, L}},                    // steps too small to tell from zero
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_TRUE(sameElements(cases[i])) << "case " << i;

    // Many short runs from a few points, so that lines to where the path
    // is, closes after closes and near points come up often.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int run = 0; run < 2000; ++run) {
        Calls calls;
        const int length = 1 + static_cast<int>(next(CurrentPath::capacity));
        for (int k = 0; k < length; ++k) {
            const auto type = static_cast<CurrentPath::CallType>(next(3));
            const double x = next(3) + (next(4) == 0 ? tiny : 0), y = next(3);
            calls.push_back({x, y, type});
        }
        ASSERT_TRUE(sameElements(calls)) << "run " << run;
    }
}

TEST(PaintEnginePath, EnginePathIsTheWholePathInEitherForm) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintEngine engine(&painter);
    auto same = [](const QPainterPath& a, const QPainterPath& b) {
        if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule()) return false;
        for (int i = 0; i < a.elementCount(); ++i) {
            if (a.elementAt(i).type != b.elementAt(i).type || QPointF(a.elementAt(i)) != QPointF(b.elementAt(i))) {
                return false;
            }
        }
        return true;
    };
    // A closed triangle: the current point goes back to its start, and a
    // saved state brings the path back after a fill has used it up.
    engine.moveTo(2, 3);
    engine.rLineTo(4, 0);
    engine.rLineTo(-2, 4);
    engine.closePath();
    EXPECT_EQ(engine.state().currentPoint, QPointF(2, 3));
    const QPainterPath triangle = wholePathOf({{2, 3, CurrentPath::Move}, {6, 3, CurrentPath::Line},
                                                {4, 7, CurrentPath::Line}, {0, 0, CurrentPath::Close}});
    EXPECT_TRUE(same(engine.currentPath(), triangle));
    engine.gsave();
    engine.fill();
    EXPECT_TRUE(engine.currentPath().isEmpty());
    engine.grestore();
    EXPECT_TRUE(same(engine.currentPath(), triangle));

    // Longer than the calls kept inline, then a curve after straight lines:
    // both go on in the whole path.
    engine.newPath();
    QPainterPath want;
    want.setFillRule(Qt::WindingFill);
    engine.moveTo(0, 0);
    want.moveTo(0, 0);
    for (int i = 1; i <= 3 * CurrentPath::capacity; ++i) {
        engine.lineTo(i, i % 2);
        want.lineTo(i, i % 2);
        if (i % 5 == 0) {
            engine.closePath();
            want.closeSubpath();
            EXPECT_EQ(engine.state().currentPoint, want.currentPosition()) << i;
        }
    }
    EXPECT_TRUE(same(engine.currentPath(), want));
    engine.newPath();
    engine.moveTo(1, 1);
    engine.lineTo(5, 1);
    engine.curveTo(6, 2, 7, 3, 8, 8);
    QPainterPath curved;
    curved.setFillRule(Qt::WindingFill);
    curved.moveTo(1, 1);
    curved.lineTo(5, 1);
    curved.cubicTo(6, 2, 7, 3, 8, 8);
    EXPECT_TRUE(same(engine.currentPath(), curved));
    engine.gsave();
    engine.newPath();
    engine.moveTo(3, 3);
    engine.grestore();
    EXPECT_TRUE(same(engine.currentPath(), curved));
}

// A path of moves and lines too long to keep inline is kept as elements:
// it is still the path the calls make in a QPainterPath, current point and
// all, through closes, points a QPainterPath refuses, a curve that turns it
// into a whole path, and a saved state sharing it while either goes on.
TEST(PaintEnginePath, LongLinePathsAreTheWholePathTheirCallsMake) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintEngine engine(&painter);
    auto differs = [](const QPainterPath& a, const QPainterPath& b) -> std::string {
        if (a.elementCount() != b.elementCount()) {
            return std::to_string(a.elementCount()) + " elements, not " + std::to_string(b.elementCount());
        }
        for (int i = 0; i < a.elementCount(); ++i) {
            if (a.elementAt(i).type != b.elementAt(i).type || QPointF(a.elementAt(i)) != QPointF(b.elementAt(i))) {
                return "element " + std::to_string(i);
            }
        }
        return "";
    };
    std::uint32_t seed = 777;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const double tiny = 1e-14, far = 1e130;
    // Run kinds: 0 moves, lines and closes; 1 the same with a far point now
    // and then; 2 ending in a curve and more lines; 3 a saved copy going on
    // beside; 4 only moves and closes, which leave the path empty.
    for (int run = 0; run < 300; ++run) {
        const int kind = run % 5;
        engine.newPath();
        QPainterPath want;
        want.setFillRule(Qt::WindingFill);
        // What made want, for a branch made afresh: a copy of a
        // QPainterPath forgets a close last once it detaches.
        Calls calls;
        const int length = 2 * CurrentPath::capacity + static_cast<int>(next(300));
        bool started = false;
        std::string where;
        for (int k = 0; k < length && where.empty(); ++k) {
            const std::uint32_t type = kind == 4 ? 2 * next(2) : next(3);
            double x = next(4) + (next(5) == 0 ? tiny : 0), y = next(4);
            if (kind == 1 && next(40) == 0) x = far;
            if (type == 0 || !started) {
                if (x == far) continue; // refused without a current point to keep
                engine.moveTo(x, y);
                want.moveTo(x, y);
                calls.push_back({x, y, CurrentPath::Move});
                started = true;
            } else if (type == 1) {
                // A far line goes into the whole path, which leaves it out;
                // the current point still moves there.
                engine.lineTo(x, y);
                want.lineTo(x, y);
                calls.push_back({x, y, CurrentPath::Line});
            } else {
                engine.closePath();
                want.closeSubpath();
                calls.push_back({0, 0, CurrentPath::Close});
                if (engine.state().currentPoint != want.currentPosition()) where = "current point";
            }
            if (kind == 3 && k == length / 2) {
                engine.gsave();
                engine.lineTo(3.5, 3.5);
                calls.push_back({3.5, 3.5, CurrentPath::Line});
                const QPainterPath branch = wholePathOf(calls);
                calls.pop_back();
                where = differs(engine.currentPath(), branch);
                engine.grestore();
            }
        }
        ASSERT_EQ(where, "") << "run " << run;
        if (kind == 2) {
            engine.curveTo(1, 2, 3, 4, 5, 6);
            want.cubicTo(1, 2, 3, 4, 5, 6);
            engine.lineTo(0.5, 0.5);
            want.lineTo(0.5, 0.5);
        }
        ASSERT_EQ(differs(engine.currentPath(), want), "") << "run " << run;
        // The elements an upright stroke reads are the path's.
        if (const std::shared_ptr<LinePath>& lines = engine.state().path.lines) {
            lines->bring();
            for (int i = 0; i < lines->count; ++i) {
                const QPainterPath::Element& e = lines->elements[static_cast<std::size_t>(i)];
                ASSERT_TRUE(i >= want.elementCount() || (e.type == want.elementAt(i).type &&
                                                         e.x == want.elementAt(i).x && e.y == want.elementAt(i).y))
                    << "run " << run << " element " << i;
            }
            ASSERT_EQ(lines->count, want.elementCount()) << "run " << run;
        }
        // The path goes on as it would after the calls so far: a close last
        // makes the next line start a subpath.
        if (started) {
            engine.lineTo(2.5, 1.5);
            want.lineTo(2.5, 1.5);
            engine.closePath();
            want.closeSubpath();
        }
        ASSERT_EQ(differs(engine.currentPath(), want), "") << "run " << run;
        ASSERT_EQ(engine.state().currentPoint, want.currentPosition()) << "run " << run;
    }
}

TEST(PaintEnginePath, RelativeStepsLandWhereTheAbsoluteOnesDo) {
    QTransform turned;
    turned.translate(5, 7).rotate(30).scale(2, -3);
    const QTransform matrices[] = {QTransform(), QTransform(1, 0, 0, -1, 10, 600), turned,
                                   QTransform(1, 0.5, 0, 1, 0, 0)};
    for (const QTransform& m : matrices) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        PaintEngine engine(&painter);
        engine.setMatrix(m);
        engine.moveTo(1, 2);
        engine.rLineTo(3, 4);
        engine.rLineTo(-0.5, 10);
        const QPointF want = m.map(QPointF(3.5, 16));
        EXPECT_NEAR(engine.state().currentPoint.x(), want.x(), 1e-9) << m.m11() << " " << m.m12();
        EXPECT_NEAR(engine.state().currentPoint.y(), want.y(), 1e-9) << m.m11() << " " << m.m12();
        const QPainterPath& path = engine.currentPath();
        ASSERT_EQ(path.elementCount(), 3);
        EXPECT_NEAR(path.elementAt(1).x, m.map(QPointF(4, 6)).x(), 1e-9);
        EXPECT_NEAR(path.elementAt(1).y, m.map(QPointF(4, 6)).y(), 1e-9);
    }
}

TEST(PaintEnginePath, RelativeStepsFailWithoutACurrentPointOrAnInverse) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintEngine engine(&painter);
    EXPECT_EQ(errorOf(engine, [](PaintEngine& e) { e.rLineTo(1, 1); }), "nocurrentpoint");
    engine.moveTo(1, 1);
    EXPECT_EQ(errorOf(engine, [](PaintEngine& e) { e.rLineTo(1e308, 0); e.rLineTo(1e308, 0); }), "undefinedresult");
    engine.moveTo(1, 1);
    engine.scale(0, 2);
    EXPECT_EQ(errorOf(engine, [](PaintEngine& e) { e.rLineTo(1, 1); }), "undefinedresult");
}

}  // namespace vorn
