/*
 * Checks line and pie hit testing against an image context that the fixture makes current,
 * comparing each reported flag with the geometry. The answer comes back through a pointer, so
 * every flag starts at a value that the call has to overwrite.
 */
#include "ViewTestSupport.h"

#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/PSProcedures.h"

#include <QImage>

namespace vorn {

class HitTest : public DrawingFixture {
protected:
    HitTest() : image(200, 200, QImage::Format_ARGB32_Premultiplied), context(&image) {
        DrawingContext::setCurrent(&context);
    }
    QImage image;
    // Built from a pointer to image, so it must stay declared after it.
    ImageContext context;
};

TEST_F(HitTest, ALineIsHitWithinFourUnitsOfIt) {
    const float to[] = {150, 100};
    struct Case {
        float offset;
        int hit;
    };
    for (const Case& c : {Case{0, 1}, Case{4, 1}, Case{-4, 1}, Case{4.4f, 1}, Case{6, 0}, Case{-6, 0}, Case{20, 0}}) {
        int hit = -1;
        dpsc->hitLine(50, 100, to, 2, 100, 100 + c.offset, 1, &hit);
        EXPECT_EQ(hit, c.hit) << c.offset;
    }
    // Round caps: just past the end of the line is still on it.
    int hit = 0;
    dpsc->hitLine(50, 100, to, 2, 154, 100, 1, &hit);
    EXPECT_EQ(hit, 1);
    EXPECT_TRUE(context.errors().empty());
    // The hit test left the graphics state as it found it.
    EXPECT_EQ(context.engine().saveDepth(), 0u);
}

TEST_F(HitTest, APieIsHitInsideItsSlice) {
    struct Case {
        float x;
        float y;
        int hit;
    };
    // With radius 40 and angles 0 to 90, (30, 30) lies about 42.4 from the centre and misses,
    // while (-10, 10) is near enough but at 135 degrees.
    for (const Case& c : {Case{10, 10, 1}, Case{-10, 10, 0}, Case{30, 30, 0}, Case{5, 1, 1}}) {
        int hit = -1;
        dpsc->hitPie(40, 0, 90, c.x, c.y, &hit);
        EXPECT_EQ(hit, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(HitTest, WithoutAContextNothingIsHit) {
    DrawingContext::setCurrent(nullptr);
    int hit = -1;
    PShitLine(0, 0, &hit);
    EXPECT_EQ(hit, 0);
}

}  // namespace vorn
