#pragma once
// What a drawing left, for tests that hold a short cut of the operator
// stream to the same objects run one by one: the pixels, the error, the
// graphics state and its depth, and which short cuts ran. A Build writes
// the objects of one sequence, with every operator of a short cut sent by
// text name when brokenUp, which no short cut takes.

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/BosBuilder.h"
#include "platform/dps/FusedOperators.h"
#include "platform/dps/OperatorInterpreter.h"
#include "platform/dps/PaintEngine.h"
#include "tests/platform/dps/ImageDifference.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct Outcome {
    QImage image;
    std::string error;
    std::size_t depth = 0;
    QRgba64 color;
    int pattern = 0;
    double lineWidth = 0;
    bool hasCurrentPoint = false;
    QPointF currentPoint;
    QTransform ctm;
    int pathElements = 0;
    std::uint64_t remembered = 0;
    // How many runs each row of fusedOperators() took.
    std::vector<std::uint64_t> fusedRuns;
};

using Build = std::function<void(BosBuilder&, bool brokenUp)>;

// Each sequence of sequences runs in turn on one engine.
inline Outcome draw(const std::vector<Build>& sequences, bool brokenUp, bool batching = true) {
    Outcome o;
    o.image = QImage(200, 120, QImage::Format_ARGB32_Premultiplied);
    o.image.fill(0xffffffff);
    {
        QPainter painter(&o.image);
        PaintEngine engine(&painter);
        engine.setBatching(batching);
        OperatorInterpreter interpreter(engine);
        for (const Build& build : sequences) {
            BosBuilder b;
            build(b, brokenUp);
            const std::vector<std::uint8_t> bytes = b.bytes();
            const BinaryObjectSequence sequence = BinaryObjectSequence::parse(bytes.data(), bytes.size());
            EXPECT_TRUE(sequence.valid());
            if (!interpreter.run(sequence) && o.error.empty()) o.error = interpreter.lastError();
        }
        const GraphicsState& s = engine.state();
        o.depth = engine.saveDepth();
        o.color = s.color.rgba64();
        o.pattern = s.pattern;
        o.lineWidth = s.lineWidth;
        o.hasCurrentPoint = s.hasCurrentPoint;
        o.currentPoint = s.currentPoint;
        o.ctm = s.ctm;
        o.pathElements = engine.currentPath().elementCount();
        o.remembered = engine.markersRemembered();
        for (std::size_t row = 0; row < fusedOperators().size(); ++row) o.fusedRuns.push_back(interpreter.fusedRuns(row));
    }
    return o;
}

inline void expectSame(const Outcome& fast, const Outcome& slow) {
    EXPECT_EQ(mostDiffering(fast.image, slow.image), 0);
    EXPECT_EQ(fast.error, slow.error);
    EXPECT_EQ(fast.depth, slow.depth);
    EXPECT_EQ(fast.color, slow.color);
    EXPECT_EQ(fast.pattern, slow.pattern);
    EXPECT_EQ(fast.lineWidth, slow.lineWidth);
    EXPECT_EQ(fast.hasCurrentPoint, slow.hasCurrentPoint);
    EXPECT_EQ(fast.currentPoint, slow.currentPoint);
    EXPECT_EQ(fast.ctm, slow.ctm);
    EXPECT_EQ(fast.pathElements, slow.pathElements);
}

}  // namespace vorn
