// The two rasterisers give the same pixels: every drawing of one table,
// painted by the batching rasteriser (marks, pictures, bands) and by the
// plain one (the painter's own fills and stroker), comes out pixel for
// pixel alike, or within the few levels its drawing says why, and leaves
// the same state. A short cut that changes a pixel fails here, whichever
// drawing shows it.

#include "platform/dps/SystemNames.h"
#include "tests/platform/dps/RunOutcome.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {

namespace {

void op(BosBuilder& b, int name) { b.systemName(name); }

void colour(BosBuilder& b, float r, float g, float bl) {
    b.real(r).real(g).real(bl);
    op(b, nameSetrgbcolor);
}

void polygon(BosBuilder& b, float x, float y, const std::vector<float>& deltas) {
    op(b, nameNewpath);
    b.real(x).real(y);
    op(b, nameMoveto);
    for (std::size_t i = 0; i + 1 < deltas.size(); i += 2) {
        b.real(deltas[i]).real(deltas[i + 1]);
        op(b, nameRlineto);
    }
    op(b, nameClosepath);
}

void rect(BosBuilder& b, float x, float y, float w, float h, int name) {
    b.real(x).real(y).real(w).real(h);
    op(b, name);
}

const std::vector<float> triangle{6, 0, -3, 5};
const std::vector<float> diamond{3, 3, 3, -3, -3, -3, -3, 3};
const std::vector<float> large{90, 10, -30, 60, -50, -20};

// Small shapes again and again at every quarter-pixel phase, as a series
// of markers: pictures of them once they keep coming.
void repeatedShapes(BosBuilder& b, int paint) {
    for (int k = 0; k < 60; ++k) {
        colour(b, k % 3 == 0 ? 0.9f : 0.2f, 0.4f, k % 2 ? 0.7f : 0.1f);
        polygon(b, 4 + k * 3.1f + (k % 4) * 0.25f, 10 + (k % 9) * 1.75f, k % 5 ? triangle : diamond);
        op(b, paint);
    }
}

// Columns filled in a saved state in their own colours and outlined, each
// step further along and growth taller.
void columns(BosBuilder& b, float x, float y, float step, float width, float growth) {
    for (int k = 0; k < 30; ++k) {
        op(b, nameGsave);
        colour(b, 0.03f * k, 0.6f, 0.2f);
        rect(b, x + k * step, y, width, 20 + k * growth, nameRectfill);
        op(b, nameGrestore);
        rect(b, x + k * step, y, width, 20 + k * growth, nameRectstroke);
    }
}

// Point markers, each filled and outlined in saved states, step apart.
void markers(BosBuilder& b, float step, bool widths) {
    for (int k = 0; k < 50; ++k) {
        op(b, nameGsave);
        polygon(b, 6 + k * step, 20 + (k % 7) * 2.25f, k % 2 ? triangle : diamond);
        op(b, nameGsave);
        colour(b, 0.9f, 0.3f, 0.1f);
        op(b, nameFill);
        op(b, nameGrestore);
        if (widths) {
            b.real(k % 3 ? 1.0f : 0.5f);
            op(b, nameSetlinewidth);
        }
        op(b, nameStroke);
        op(b, nameGrestore);
    }
}

struct Drawing {
    const char* what;
    Build build;
    // How far a channel may differ: bands round once where the painter
    // rounds for each shape, a marker's picture lays its fill and outline
    // as one, and a marker's picture is laid at the quarter pixel nearest
    // its place (below).
    int most = 0;
};

std::vector<Drawing> drawings() {
    return {
        {"small shapes filled again and again", [](BosBuilder& b, bool) { repeatedShapes(b, nameFill); }},
        {"small shapes stroked again and again, thin and wide",
         [](BosBuilder& b, bool) {
             repeatedShapes(b, nameStroke);
             b.real(2.5f);
             op(b, nameSetlinewidth);
             b.real(0).real(40);
             op(b, nameTranslate);
             repeatedShapes(b, nameStroke);
         }},
        {"large shapes in bands, small ones among them",
         [](BosBuilder& b, bool) {
             for (int k = 0; k < 12; ++k) {
                 colour(b, 0.1f * k, 0.8f, 0.3f);
                 polygon(b, 5 + k * 9, 20 + k * 4, large);
                 op(b, k % 2 ? nameFill : nameStroke);
                 colour(b, 0.9f, 0.1f, 0.1f * k);
                 polygon(b, 30 + k * 7.25f, 50, triangle);
                 op(b, nameFill);
             }
         },
         2},
        {"rectangles over one another and strips thinner than a pixel",
         [](BosBuilder& b, bool) {
             for (int k = 0; k < 40; ++k) {
                 colour(b, 0.02f * k, 0.5f, 1 - 0.02f * k);
                 rect(b, 3 + k * 4.3f, 5 + (k % 7) * 3, k % 3 ? 6.6f : 0.4f, 60 - k, nameRectfill);
                 rect(b, 0, 40 + k * 0.7f, 200, 0.3f, nameRectfill);
             }
         }},
        {"rectangle outlines, hairline and wide",
         [](BosBuilder& b, bool) {
             for (float width : {0.0f, 1.0f, 3.0f}) {
                 b.real(width);
                 op(b, nameSetlinewidth);
                 for (int k = 0; k < 15; ++k) {
                     colour(b, 0.05f * k, 0.2f, 0.6f);
                     rect(b, 4 + k * 12.5f, 10 + width * 30, 9.25f, 20.5f, nameRectstroke);
                 }
             }
         }},
        // Marks for lines no wider than a pixel, the wider ones and those
        // round nothing left to the painter's stroke.
        {"rectangle outlines thinner than a pixel, on whole pixels, and without width or height",
         [](BosBuilder& b, bool) {
             for (float width : {0.5f, 0.25f, 1.0f}) {
                 b.real(width);
                 op(b, nameSetlinewidth);
                 for (int k = 0; k < 15; ++k) {
                     colour(b, 0.9f, 0.05f * k, 0.3f);
                     rect(b, 3 + k * 13, 5 + width * 60, k % 4 ? 9.0f : 0.0f, k % 5 ? 15.0f : 0.0f, nameRectstroke);
                     rect(b, 5.3f + k * 13, 12.6f + width * 60, 0.2f, 0.6f, nameRectstroke);
                 }
             }
         }},
        // Under a clip the painter clips each line's pixels; doubled, a half
        // width is a device pixel (marks) and a whole one two (the painter);
        // upside down the engine strokes in user space (the painter).
        {"columns and outlines under a rectangular clip, doubled, and upside down",
         [](BosBuilder& b, bool) {
             op(b, nameGsave);
             rect(b, 20.5f, 15.25f, 150, 70, nameRectclip);
             columns(b, 4.5f, 10.5f, 6, 5, 2);
             op(b, nameGrestore);
             op(b, nameGsave);
             b.real(2).real(2);
             op(b, nameScale);
             for (float width : {0.5f, 1.0f}) {
                 b.real(width);
                 op(b, nameSetlinewidth);
                 for (int k = 0; k < 8; ++k) rect(b, 3.25f + k * 12, 5 + width * 30, 7.5f, 9.75f, nameRectstroke);
             }
             op(b, nameGrestore);
             b.real(0).real(120);
             op(b, nameTranslate);
             b.real(1).real(-1);
             op(b, nameScale);
             for (int k = 0; k < 8; ++k) rect(b, 100.5f + k * 12, 20.5f, 8, 30, nameRectstroke);
         }},
        {"columns on whole pixels filled and outlined", [](BosBuilder& b, bool) { columns(b, 4, 20, 6, 5, 2); }},
        {"columns on half pixels filled and outlined", [](BosBuilder& b, bool) { columns(b, 4.5f, 20.5f, 6, 5, 2); }},
        {"columns anywhere filled and outlined", [](BosBuilder& b, bool) { columns(b, 4, 20, 6.4f, 5.5f, 2.5f); }},
        {"columns thinner than a pixel filled and outlined, over one another",
         [](BosBuilder& b, bool) { columns(b, 4.1f, 20.3f, 0.23f, 0.17f, 1.5f); }},
        {"markers at quarter pixels", [](BosBuilder& b, bool) { markers(b, 3.75f, false); }, 1},
        // Pictures of markers are kept by quarter-pixel phase, which is what
        // lets the thousands of an X-Y chart's markers be copied: one placed
        // between quarters is laid up to an eighth of a pixel from where the
        // painter would put it, so its edge pixels may differ by an eighth of
        // full coverage. Painting each exactly makes that chart eight times
        // slower.
        {"markers anywhere, outlined thin and thinner", [](BosBuilder& b, bool) { markers(b, 3.8f, true); }, 32},
        // On quarter pixels with sides between the quarters: the picture of
        // the first one stands for the others, as their sides lie alike.
        {"markers at quarter pixels with sides off the grid",
         [](BosBuilder& b, bool) {
             for (int k = 0; k < 40; ++k) {
                 op(b, nameGsave);
                 polygon(b, 6 + k * 4.5f, 30 + (k % 3) * 0.25f, {3.1f, 2.9f, 2.95f, -3.05f, -6.05f, 0});
                 op(b, nameGsave);
                 colour(b, 0.2f, 0.3f, 0.9f);
                 op(b, nameFill);
                 op(b, nameGrestore);
                 op(b, nameStroke);
                 op(b, nameGrestore);
             }
         }, 1},
        {"an axis's ticks as one long path of upright lines",
         [](BosBuilder& b, bool) {
             op(b, nameNewpath);
             for (int k = 0; k < 600; ++k) {
                 b.real(2 + k * 0.33f).real(100);
                 op(b, nameMoveto);
                 b.real(0).real(k % 10 ? -4.0f : -9.0f);
                 op(b, nameRlineto);
             }
             op(b, nameStroke);
         }},
        {"under a clip that is no rectangle and a matrix that stretches lines",
         [](BosBuilder& b, bool) {
             op(b, nameNewpath);
             b.real(100).real(60).real(45).real(0).real(360);
             op(b, nameArc);
             op(b, nameClip);
             rect(b, 0, 0, 200, 120, nameRectfill);
             colour(b, 1, 1, 0);
             repeatedShapes(b, nameFill);
             b.real(3).real(1);
             op(b, nameScale);
             repeatedShapes(b, nameStroke);
         }},
    };
}

void expectAlike(const Drawing& drawing) {
    SCOPED_TRACE(drawing.what);
    const Outcome batched = draw({drawing.build}, false, true);
    const Outcome plain = draw({drawing.build}, false, false);
    EXPECT_LE(mostDiffering(batched.image, plain.image), drawing.most);
    Outcome sameImage = batched;
    sameImage.image = plain.image;
    expectSame(sameImage, plain);
    EXPECT_TRUE(batched.error.empty()) << batched.error;
    // Something was painted, so the likeness says something.
    QImage blank(plain.image.size(), plain.image.format());
    blank.fill(0xffffffff);
    EXPECT_GT(mostDiffering(plain.image, blank), 0);
}

}  // namespace

TEST(Rasterisers, BatchingPaintsThePixelsOfThePlainWay) {
    for (const Drawing& drawing : drawings()) expectAlike(drawing);
}

}  // namespace vorn
