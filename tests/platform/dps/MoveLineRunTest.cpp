// A run of "x y moveto dx dy rlineto" (an axis's ticks) leaves the path,
// the current point and the pixels its objects leave one by one, and fails
// where and as they do.

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/BosBuilder.h"
#include "platform/dps/OperatorInterpreter.h"
#include "platform/dps/PaintEngine.h"
#include "platform/dps/SystemNames.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorn {

namespace {

// What one run leaves, copied out because the engine dies with draw's inner block. The path and
// current point are taken before the closing stroke, the image after it; error stays empty when
// the run succeeds.
struct Outcome {
    QImage image;
    std::string error;
    bool hasCurrentPoint = false;
    QPointF currentPoint;
    std::vector<QPainterPath::Element> path;
};

using Build = std::function<void(BosBuilder&, bool brokenUp)>;

// Broken up, each rlineto goes as a name by its text: the same operator,
// though no longer the run the interpreter knows.
void ticks(BosBuilder& b, bool brokenUp, int count, float x0, float step, float length, bool integers = false) {
    // With count 3, x0 10, step 3 and length 8 this sends 10 4.5 moveto 0 8 rlineto, then 13 5.5
    // and 16 6.5 in the same way. As integers the step is ignored: x goes up by 1 and y stays 3.
    for (int k = 0; k < count; ++k) {
        if (integers) b.integer(static_cast<int>(x0) + k).integer(3);
        else b.real(x0 + k * step).real(4.5f + k % 3);
        b.systemName(nameMoveto);
        if (integers) b.integer(0).integer(static_cast<int>(length));
        else b.real(0).real(length);
        if (brokenUp) b.name("rlineto");
        else b.systemName(nameRlineto);
    }
}

// Plays one build into a fresh image, engine and interpreter, so that two calls share nothing and
// differ only in how rlineto was sent.
Outcome draw(const Build& build, bool brokenUp) {
    Outcome o;
    o.image = QImage(160, 60, QImage::Format_ARGB32_Premultiplied);
    o.image.fill(0xffffffff);
    {
        // The painter has to end before the image it paints on is handed back, hence the inner
        // block.
        QPainter painter(&o.image);
        PaintEngine engine(&painter);
        OperatorInterpreter interpreter(engine);
        BosBuilder b;
        build(b, brokenUp);
        const std::vector<std::uint8_t> bytes = b.bytes();
        const BinaryObjectSequence sequence = BinaryObjectSequence::parse(bytes.data(), bytes.size());
        EXPECT_TRUE(sequence.valid());
        if (!interpreter.run(sequence)) o.error = interpreter.lastError();
        // Read before the stroke below, since stroke uses the path up.
        o.hasCurrentPoint = engine.state().hasCurrentPoint;
        o.currentPoint = engine.state().currentPoint;
        const QPainterPath& path = engine.currentPath();
        for (int i = 0; i < path.elementCount(); ++i) o.path.push_back(path.elementAt(i));
        // What is left is stroked, so the pixels tell the path too.
        BosBuilder stroke;
        stroke.systemName(nameStroke);
        const std::vector<std::uint8_t> strokeBytes = stroke.bytes();
        interpreter.run(BinaryObjectSequence::parse(strokeBytes.data(), strokeBytes.size()));
    }
    return o;
}

}  // namespace

// Builds each case twice, as a plain run and broken up, and holds the two outcomes against each
// other. A build must therefore send the same operands and operators whatever its flag says.
TEST(MoveLineRun, LeavesAndFailsAsItsObjectsOneByOne) {
    struct Case {
        const char* name;
        Build build;
        const char* error; // the error both ways, "" for none
    };
    const Case cases[] = {
        {"ticks under a flipped matrix",
         [](BosBuilder& b, bool broken) {
             // Device y becomes 58 - y, so a tick from 4.5 to 10.5 runs from 53.5 up to 47.5. The
             // last x, 2.3 + 399 * 0.37 = 149.93, is still inside the 160 pixels.
             b.real(1).real(-1).systemName(nameScale).real(0).real(-58).systemName(nameTranslate);
             ticks(b, broken, 400, 2.3f, 0.37f, 6);
         },
         ""},
        {"ticks turned and scaled, as integers",
         [](BosBuilder& b, bool broken) {
             b.real(12).systemName(nameRotate).real(1.5f).real(0.75f).systemName(nameScale);
             ticks(b, broken, 60, 3, 1, 9, true);
         },
         ""},
        {"a flat matrix, taken the long way: a step has no user space to go back to",
         [](BosBuilder& b, bool broken) {
             // The moveto only maps forwards and succeeds; the first rlineto is what fails, so a
             // path with a lone move is compared.
             b.real(1).real(0).systemName(nameScale);
             ticks(b, broken, 20, 1, 2, 5);
         },
         "undefinedresult in rlineto"},
        {"a path begun inline, and a few too few to count",
         [](BosBuilder& b, bool broken) {
             // The path already has two elements when the ticks come, so they must be added to it
             // and not replace it.
             b.real(1).real(1).systemName(nameMoveto).real(40).real(20).systemName(nameLineto);
             ticks(b, broken, 3, 10, 3, 8);
             ticks(b, broken, 30, 60, 1.5f, 7);
         },
         ""},
        {"a saved state holding the path",
         [](BosBuilder& b, bool broken) {
             // The middle 40 ticks go with grestore: the first 40 and the last 10 remain, 100
             // elements at two a tick.
             ticks(b, broken, 40, 2, 1.1f, 5);
             b.systemName(nameGsave);
             ticks(b, broken, 40, 60, 1.1f, 9);
             b.systemName(nameGrestore);
             ticks(b, broken, 10, 120, 2, 4);
         },
         ""},
        {"points past what a path takes",
         [](BosBuilder& b, bool broken) {
             ticks(b, broken, 20, 2, 1, 5);
             // Five scales make about 1e150, finite as a double but more than a QPainterPath
             // accepts. No error is due, and the first 20 ticks must survive.
             for (int k = 0; k < 5; ++k) b.real(1e30f).real(1e30f).systemName(nameScale);
             ticks(b, broken, 5, 1, 1, 1);
         },
         ""},
        {"a line that runs to infinity",
         [](BosBuilder& b, bool broken) {
             // x grows by 1e300 and y shrinks by as much: the matrix stays
             // invertible while a step along x overflows.
             for (int k = 0; k < 10; ++k) b.real(1e30f).real(1e-30f).systemName(nameScale);
             // At x = 0 the huge scale does no harm, so these ticks go through before the failure.
             ticks(b, broken, 8, 0, 0, 2);
             // 3e38 times 1e300 is past the largest double, about 1.8e308, so the step becomes
             // infinite.
             b.real(0).real(1).systemName(nameMoveto).real(3e38f).real(0);
             if (broken) b.name("rlineto");
             else b.systemName(nameRlineto);
             // If just one of the two ways went on after the error, these ticks would make the
             // path sizes differ.
             ticks(b, broken, 8, 0, 0, 2);
         },
         "undefinedresult in rlineto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome fast = draw(c.build, false);
        const Outcome slow = draw(c.build, true);
        // Checked against fixed text too, or both ways could fail alike with the wrong error
        // unnoticed.
        EXPECT_EQ(fast.error, c.error);
        EXPECT_EQ(fast.error, slow.error);
        EXPECT_EQ(fast.image, slow.image);
        EXPECT_EQ(fast.hasCurrentPoint, slow.hasCurrentPoint);
        EXPECT_EQ(fast.currentPoint, slow.currentPoint);
        // An assert, because the loop indexes both paths by the size of the first.
        ASSERT_EQ(fast.path.size(), slow.path.size());
        for (std::size_t i = 0; i < fast.path.size(); ++i) {
            EXPECT_EQ(fast.path[i].type, slow.path[i].type) << i;
            // Coordinates are compared exactly here, while the == of QPointF above allows a tiny
            // difference.
            EXPECT_EQ(fast.path[i].x, slow.path[i].x) << i;
            EXPECT_EQ(fast.path[i].y, slow.path[i].y) << i;
        }
    }
}

}  // namespace vorn
