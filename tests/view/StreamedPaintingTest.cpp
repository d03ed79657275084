// A drawing long enough to fill the chat's buffer many times over: the
// bands of each full buffer go on painting while the next is read, yet once
// the drawing is flushed, handed on or its context leaves, every shape is in
// the image and whatever the caller paints then lands on top.

#include "ViewTestSupport.h"

#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <QImage>
#include <QPainter>

namespace vorn {

namespace {

constexpr int kSide = 160;
constexpr int kShapes = 3000;

// Shapes each covering the whole image, their colours taking turns, the
// last one blue: a pixel shows blue only when every shape is painted.
void drawStream() {
    for (int i = 0; i < kShapes; ++i) {
        const bool last = i == kShapes - 1;
        dpsc->setrgbcolor(last ? 0 : (i % 2 ? 1.0f : 0), last ? 0 : (i % 2 ? 0 : 1.0f), last ? 1.0f : 0, 0);
        dpsc->newpath();
        dpsc->moveto(-10, -10);
        dpsc->lineto(kSide + 10 + float(i % 7), -10);
        dpsc->lineto(kSide + 10, kSide + 10);
        dpsc->lineto(-10, kSide + 10);
        dpsc->closepath();
        dpsc->fill();
    }
}

int pixelsOf(const QImage& image, QRgb colour, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) | 0xff000000) == colour ? 1 : 0;
    return n;
}

class StreamedPainting : public DrawingFixture {
protected:
    StreamedPainting() : image(kSide, kSide, QImage::Format_ARGB32_Premultiplied) { image.fill(Qt::white); }
    QImage image;
    const QRect all{0, 0, kSide, kSide};
};

}  // namespace

TEST_F(StreamedPainting, TheCallerPaintsOverAFlushedStream) {
    {
        QPainter painter(&image);
        PainterContext context(&painter, true);
        CurrentContextScope scope(&context);
        drawStream();
        dpsc->flush();
        EXPECT_TRUE(context.errors().empty());
        painter.fillRect(QRect(0, 0, kSide / 2, kSide), QColor(255, 0, 0));
        // The context goes on drawing after the caller.
        dpsc->setrgbcolor(0, 1, 0, 0);
        dpsc->rectfill(float(kSide) * 3 / 4, 0, float(kSide) / 4, float(kSide));
        dpsc->flush();
    }
    EXPECT_EQ(pixelsOf(image, qRgb(255, 0, 0), QRect(0, 0, kSide / 2, kSide)), kSide / 2 * kSide);
    EXPECT_EQ(pixelsOf(image, qRgb(0, 0, 255), QRect(kSide / 2, 0, kSide / 4, kSide)), kSide / 4 * kSide);
    EXPECT_EQ(pixelsOf(image, qRgb(0, 255, 0), QRect(kSide * 3 / 4, 0, kSide / 4, kSide)), kSide / 4 * kSide);
}

TEST_F(StreamedPainting, SequencesSentWithMoreToComeArePaintedWhenTheStreamEnds) {
    // The stream as the chat sends it, full buffers and all.
    drawStream();
    dpsc->flush();
    const auto sequences = recording.sequences();
    ASSERT_GT(sequences.size(), 3u);
    // Every way the stream can end: told so, its context leaving, the
    // engine taken, the context going.
    for (int ending = 0; ending < 4; ++ending) {
        image.fill(Qt::white);
        {
            ImageContext context(&image);
            DrawingContext::setCurrent(&context);
            context.setMoreToCome(true);
            for (const auto* s : sequences) context.writeBinaryObjectSequence(s->bytes.data(), s->bytes.size());
            context.setMoreToCome(false);
            if (ending == 0) context.finishPainting();
            if (ending == 1) DrawingContext::setCurrent(&recording);
            if (ending == 2) {
                ASSERT_NE(context.engine().painter(), nullptr);
                QPainter* painter = context.engine().painter();
                painter->fillRect(QRect(0, 0, 10, 10), QColor(255, 0, 0));
            }
            if (ending == 0 || ending == 2) {
                EXPECT_EQ(pixelsOf(image, qRgb(0, 0, 255), QRect(10, 10, kSide - 10, kSide - 10)),
                          (kSide - 10) * (kSide - 10))
                    << ending;
            }
            if (ending == 2) {
                EXPECT_EQ(pixelsOf(image, qRgb(255, 0, 0), QRect(0, 0, 10, 10)), 100);
            }
            EXPECT_TRUE(context.errors().empty());
            if (ending != 3) DrawingContext::setCurrent(&recording);
        }
        DrawingContext::setCurrent(&recording);
        EXPECT_EQ(pixelsOf(image, qRgb(0, 0, 255), QRect(10, 10, kSide - 10, kSide - 10)), (kSide - 10) * (kSide - 10))
            << ending;
    }
}

}  // namespace vorn
