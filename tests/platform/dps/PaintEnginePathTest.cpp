// Relative path steps land where the same absolute step would, under every
// kind of matrix, and fail as PostScript says without a current point or
// under a matrix with no inverse.

#include "platform/dps/PaintEngine.h"
#include "platform/dps/PostScriptError.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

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

}  // namespace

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
