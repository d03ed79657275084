/*
 * Runs sequences built with BosBuilder through the drawing contexts and checks the pixels, the
 * reported errors and the operands left behind. Most tests draw into a white 100 by 100 image
 * through an ImageContext, then destroy the context before they look at the pixels. Errors and
 * operands must therefore be read first, while the context still exists. Other tests use a
 * RecordingContext to see how separate writes are gathered into whole sequences, or give a context
 * a second image for instance drawing. Operands, path and graphics state live in the context and
 * last from one sequence to the next.
 */
#include "platform/dps/BosBuilder.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/PaintEngine.h"
#include "platform/dps/PainterContext.h"
#include "platform/dps/RecordingContext.h"
#include "platform/dps/SystemNames.h"

#include <QImage>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace vorn {

namespace {

class ImageFixture : public ::testing::Test {
protected:
    ImageFixture() : image(100, 100, QImage::Format_ARGB32_Premultiplied) { image.fill(Qt::white); }

    // Each call sends one complete sequence. A test may call it several times, and operands left
    // by one call are there for the next.
    void run(const BosBuilder& b) {
        const auto bytes = b.bytes();
        context->writeBinaryObjectSequence(bytes.data(), bytes.size());
    }
    // Drops the alpha byte, so results compare as plain 0xRRGGBB values and untouched paper reads
    // 0xFFFFFF.
    QRgb at(int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

    QImage image;
    // Declared after the image because it draws into it through a pointer: members are destroyed
    // in reverse order, so the context goes first even when a test does not reset it.
    std::unique_ptr<ImageContext> context = std::make_unique<ImageContext>(&image);
};

} // namespace

TEST_F(ImageFixture, RectfillTakesFourNumbersOrAnArrayOfThem) {
    BosBuilder b;
    b.real(1).real(0).real(0).systemName(nameSetrgbcolor);
    b.real(0).real(0).real(10).real(10).systemName(nameRectfill);
    // Eight numbers make two rectangles, covering 20 to 30 and 40 to 50 in both directions. The
    // pixel at 35, 35 lies in the gap and shows that they are not joined into one.
    const float batch[] = {20, 20, 10, 10, 40, 40, 10, 10};
    b.real(0).real(0).real(1).systemName(nameSetrgbcolor).numbers(batch, 8).systemName(nameRectfill);
    run(b);
    context.reset();
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    EXPECT_EQ(at(25, 25), 0x0000FFu);
    EXPECT_EQ(at(45, 45), 0x0000FFu);
    EXPECT_EQ(at(35, 35), 0xFFFFFFu);
}

TEST_F(ImageFixture, HairlineFillsPaintThePixelsTheyTouch) {
    // A cell border is a strip a quarter of a point wide.
    const float strips[] = {10, 20.25f, 30, 0.25f, 60.5f, 10, 0.25f, 30};
    BosBuilder b;
    b.real(0).real(0).real(0).systemName(nameSetrgbcolor).numbers(strips, 8).systemName(nameRectfill);
    run(b);
    context.reset();
    // The first strip runs from y 20.25 to 20.5, wholly inside pixel row 20, so that row takes the
    // full colour and row 21 none. The second does the same for column 60.
    EXPECT_EQ(at(20, 20), 0x000000u);
    EXPECT_EQ(at(20, 21), 0xFFFFFFu);
    EXPECT_EQ(at(60, 25), 0x000000u);
    EXPECT_EQ(at(61, 25), 0xFFFFFFu);
}

TEST_F(ImageFixture, OperatorsTakeTheirNumbersWhereverThoseWerePushed) {
    // Eight numbers, then an operator that takes four: the other four stay
    // for the next one, past an operator that takes three of its own.
    BosBuilder b;
    // The first rectfill takes the top four numbers, 0 0 10 10, and paints in the initial black.
    // Below them 20 20 40 40 wait for the second one, which paints them blue from 20 to 60.
    b.real(20).real(20).real(40).real(40).real(0).real(0).real(10).real(10).systemName(nameRectfill);
    b.real(0).real(0).real(1).systemName(nameSetrgbcolor).systemName(nameRectfill);
    // Two numbers left under the three of a colour, then a line to them.
    b.real(80).real(80).real(1).real(0).real(0).systemName(nameSetrgbcolor);
    // moveto takes 60 80 from the top, which leaves the older 80 80 for lineto. The line is
    // therefore horizontal, from x 60 to 80, and with a width of 4 it covers the pixel at 70, 80.
    b.real(60).real(80).systemName(nameMoveto).systemName(nameLineto);
    b.real(4).systemName(nameSetlinewidth).systemName(nameStroke);
    run(b);
    EXPECT_TRUE(context->errors().empty());
    context.reset();
    EXPECT_EQ(at(5, 5), 0x000000u);
    EXPECT_EQ(at(15, 15), 0xFFFFFFu);
    EXPECT_EQ(at(30, 30), 0x0000FFu);
    EXPECT_EQ(at(70, 80), 0xFF0000u);
}

TEST_F(ImageFixture, AFillInASavedStateLeavesPathAndColourForTheOutline) {
    BosBuilder b;
    b.real(0).real(1).real(0).systemName(nameSetrgbcolor);
    b.real(20).real(20).systemName(nameMoveto).real(40).real(0).systemName(nameRlineto);
    b.real(0).real(40).systemName(nameRlineto).real(-40).real(0).systemName(nameRlineto).systemName(nameClosepath);
    // fill uses up the path and the colour has changed to red, so the green outline below depends
    // on grestore bringing both back.
    b.systemName(nameGsave).real(1).real(0).real(0).systemName(nameSetrgbcolor).systemName(nameFill);
    b.systemName(nameGrestore);
    // The stroke is centred on the edge at x 20 and covers 18 to 22. That is why the pixel at 20,
    // 40 must be green while the middle of the square stays red.
    b.real(4).systemName(nameSetlinewidth).systemName(nameStroke);
    // Without a colour of its own, and then past the deepest save.
    b.real(70).real(70).systemName(nameMoveto).real(10).real(0).systemName(nameRlineto);
    b.real(0).real(10).systemName(nameRlineto).systemName(nameClosepath);
    b.systemName(nameGsave).systemName(nameFill).systemName(nameGrestore);
    // The triangle has corners 70 70, 80 70 and 80 80. Had the saved fill used up its path, this
    // fill would have nothing to paint and the pixel at 79, 72 would still be green.
    b.real(0).real(0).real(1).systemName(nameSetrgbcolor).systemName(nameFill);
    for (std::size_t i = 0; i < PaintEngine::maxSaveDepth; ++i) b.systemName(nameGsave);
    // This gsave is one more than the limit allows. Its error ends the sequence, so the fill and
    // grestore after it do not run and exactly one error is reported.
    b.systemName(nameGsave).systemName(nameFill).systemName(nameGrestore);
    run(b);
    ASSERT_EQ(context->errors().size(), 1u);
    EXPECT_EQ(context->errors()[0], "limitcheck in gsave");
    context.reset();
    EXPECT_EQ(at(40, 40), 0xFF0000u);
    EXPECT_EQ(at(20, 40), 0x00FF00u);
    EXPECT_EQ(at(79, 72), 0x0000FFu);
}

TEST_F(ImageFixture, ARectangleFillInASavedStateLeavesPathColourAndSavesAsTheyWere) {
    BosBuilder b;
    // This outer save holds the initial black. The two inner saves must each undo only themselves,
    // so that the last grestore comes back to this one.
    b.systemName(nameGsave).real(0).real(0).real(1).systemName(nameSetrgbcolor);
    b.real(60).real(60).systemName(nameMoveto).real(30).real(0).systemName(nameRlineto);
    b.real(0).real(30).systemName(nameRlineto).systemName(nameClosepath);
    // Four numbers with a colour of their own, then an array without one.
    b.systemName(nameGsave).real(1).real(0).real(0).systemName(nameSetrgbcolor);
    b.real(0).real(0).real(10).real(10).systemName(nameRectfill).systemName(nameGrestore);
    const float two[] = {20, 0, 10, 10, 40, 0, 10, 10};
    // With no colour set inside the save, both rectangles must take the blue of the surrounding
    // state, not the red of the save just closed.
    b.systemName(nameGsave).numbers(two, 8).systemName(nameRectfill).systemName(nameGrestore);
    // Paints the triangle 60 60, 90 60, 90 90, whose path was built before the two rectangle
    // fills. It appears only if neither of them replaced the path.
    b.systemName(nameFill);
    b.systemName(nameGrestore).real(0).real(20).real(10).real(10).systemName(nameRectfill);
    run(b);
    EXPECT_TRUE(context->errors().empty());
    context.reset();
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    EXPECT_EQ(at(25, 5), 0x0000FFu);
    EXPECT_EQ(at(45, 5), 0x0000FFu);
    EXPECT_EQ(at(85, 70), 0x0000FFu);  // the path was kept for the fill
    EXPECT_EQ(at(5, 25), 0x000000u);   // the outer save came back
}

TEST(RectangleOperators, FailAsTheyWouldFromTheOperandStack) {
    // One whole rectangle and one number over, so the count is not a multiple of four.
    const float five[] = {0, 0, 10, 10, 1};
    const float wide[] = {0, 0, std::numeric_limits<float>::infinity(), 10};
    struct Case {
        const char* what;
        std::function<void(BosBuilder&)> build;
        const char* error;
    };
    // An error ends the sequence, so each case reports one error only, even where more operators
    // follow. The text names the operator that failed.
    const Case cases[] = {
        {"array not of whole rectangles", [&](BosBuilder& b) { b.numbers(five, 5).systemName(nameRectfill); },
         "rangecheck in rectfill"},
        {"same in a saved state",
         [&](BosBuilder& b) {
             b.systemName(nameGsave).numbers(five, 5).systemName(nameRectfill).systemName(nameGrestore);
         },
         "rangecheck in rectfill"},
        {"array holding a name",
         [&](BosBuilder& b) {
             // The count of four is right here, so it is the type of the last element that has to
             // be refused.
             b.beginArray().real(0).real(0).real(1).name("x", false).endArray().systemName(nameRectstroke);
         },
         "typecheck in rectstroke"},
        {"infinite size in a saved state",
         [&](BosBuilder& b) {
             b.systemName(nameGsave).real(1).real(0).real(0).systemName(nameSetrgbcolor);
             b.numbers(wide, 4).systemName(nameRectfill).systemName(nameGrestore);
         },
         "undefinedresult in rectfill"},
        {"infinite size as numbers",
         [&](BosBuilder& b) { b.real(0).real(0).real(wide[2]).real(1).systemName(nameRectclip); },
         "undefinedresult in rectclip"},
        {"too few numbers", [&](BosBuilder& b) { b.real(0).real(0).real(1).systemName(nameRectstroke); },
         "stackunderflow in rectstroke"},
        {"past the deepest save",
         [&](BosBuilder& b) {
             for (std::size_t i = 0; i < PaintEngine::maxSaveDepth; ++i) b.systemName(nameGsave);
             // The error expected comes from gsave, not from the rectangle, whose own operands are
             // in order.
             b.systemName(nameGsave).real(0).real(0).real(1).real(1).systemName(nameRectfill);
             b.systemName(nameGrestore);
         },
         "limitcheck in gsave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        // Each case gets a context of its own, because open saves and unused operands would
        // otherwise carry over into the next case.
        ImageContext context(&image);
        BosBuilder b;
        c.build(b);
        const auto bytes = b.bytes();
        context.writeBinaryObjectSequence(bytes.data(), bytes.size());
        ASSERT_EQ(context.errors().size(), 1u);
        EXPECT_EQ(context.errors()[0], c.error);
    }
}

TEST_F(ImageFixture, GrestorePutsBackColourAndClip) {
    BosBuilder b;
    b.systemName(nameGsave);
    b.real(0).real(0).real(50).real(50).systemName(nameRectclip);
    b.real(0).real(1).real(0).systemName(nameSetrgbcolor);
    // Asks for the whole image, but the clip lets only 0 to 50 through. The pixel at 55, 10 is
    // outside it and stays white.
    b.real(0).real(0).real(100).real(100).systemName(nameRectfill);
    b.systemName(nameGrestore);
    b.real(60).real(60).real(10).real(10).systemName(nameRectfill);
    run(b);
    context.reset();
    EXPECT_EQ(at(10, 10), 0x00FF00u);
    EXPECT_EQ(at(55, 10), 0xFFFFFFu); // clipped away
    EXPECT_EQ(at(65, 65), 0x000000u); // black again, unclipped
}

TEST_F(ImageFixture, PatternsAreBuiltInAndPaintedInTheColour) {
    BosBuilder b;
    // The array counts from 0, so index 25 gives pattern 26. The three numbers pushed first stay
    // under the pattern and give setpattern its colour, red.
    b.real(1).real(0).real(0).name("VornPatterns").integer(25).systemName(nameGet).name("setpattern");
    b.real(0).real(0).real(40).real(40).systemName(nameRectfill);
    run(b);
    EXPECT_TRUE(context->errors().empty());
    context.reset();
    // Pattern 26: a dot at (0, 0) and at (2, 2) of every 4 by 4 cell.
    int red = 0;
    int white = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QRgb p = at(x, y);
            red += p == 0xFF0000u;
            white += p == 0xFFFFFFu;
        }
    }
    // Each pixel must be pure red or pure white, so a dot with blended edges fails here. The area
    // holds 100 cells of 16 pixels with two dots each, which makes 200 red pixels, or 1600 / 8.
    EXPECT_EQ(red + white, 1600);
    EXPECT_EQ(red, 1600 / 8);
}

TEST_F(ImageFixture, ErrorsStopTheSequenceAndAreReported) {
    struct Case {
        const char* what;
        std::function<void(BosBuilder&)> build;
        const char* error;
    };
    // The text after "in" is the operator at fault. The unknown system index and the full stack
    // have no operator name to give, so their errors stand alone. Index 87 asks for an 88th
    // pattern, one past the last.
    const Case cases[] = {
        {"empty stack", [](BosBuilder& b) { b.systemName(nameMoveto); }, "stackunderflow in moveto"},
        {"a number short", [](BosBuilder& b) { b.real(1).systemName(nameMoveto); }, "stackunderflow in moveto"},
        {"a string among the numbers", [](BosBuilder& b) { b.real(1).string("x").real(2).systemName(nameMoveto); },
         "typecheck in moveto"},
        {"no current point", [](BosBuilder& b) { b.real(1).real(1).systemName(nameLineto); }, "nocurrentpoint in lineto"},
        {"pattern 88", [](BosBuilder& b) { b.name("VornPatterns").integer(87).systemName(nameGet); },
         "rangecheck in get"},
        {"unknown operator", [](BosBuilder& b) { b.name("deletefile"); }, "undefined in deletefile"},
        {"wrong operand", [](BosBuilder& b) { b.string("x").systemName(nameRotate); }, "typecheck in rotate"},
        {"unknown system index", [](BosBuilder& b) { b.systemName(1); }, "undefined"},
        {"short matrix", [](BosBuilder& b) { b.beginArray().integer(1).integer(0).integer(0).endArray().name("setmatrix"); },
         "rangecheck in setmatrix"},
        {"no matrix", [](BosBuilder& b) { b.string("m").name("setmatrix"); }, "typecheck in setmatrix"},
        {"element past the end", [](BosBuilder& b) { b.beginArray().integer(1).endArray().integer(1).systemName(nameGet); },
         "rangecheck in get"},
        {"full stack", [](BosBuilder& b) { for (int i = 0; i <= 4096; ++i) b.integer(i); }, "stackoverflow"},
    };
    for (const Case& c : cases) {
        // One context serves all the cases, so earlier errors must go before the count of exactly
        // one can hold.
        context->clearErrors();
        BosBuilder b;
        c.build(b);
        // This rectangle would turn the corner black if a sequence went on after its error. The
        // pixel is checked once, after all the cases.
        b.real(0).real(0).real(10).real(10).systemName(nameRectfill);
        run(b);
        ASSERT_EQ(context->errors().size(), 1u) << c.what;
        EXPECT_EQ(context->errors()[0], c.error) << c.what;
    }
    context.reset();
    EXPECT_EQ(at(5, 5), 0xFFFFFFu); // the rectangles after the errors never ran
}

TEST_F(ImageFixture, MatricesAndArrayElementsKeepTheirValuesOnTheStack) {
    // A matrix left on the stack outlives its sequence, even with other
    // objects pushed and popped around it.
    BosBuilder first;
    first.real(10).real(20).systemName(nameTranslate).string("x").name("pop");
    // The first matrix is pushed and popped, then a second one receives the current translation of
    // 10 20 and stays on the stack when the sequence ends.
    first.name("matrix").name("pop").name("matrix").name("currentmatrix");
    // Moves the origin on to 40 50. The matrix already on the stack must keep 10 20 and not follow
    // this change.
    first.real(30).real(30).systemName(nameTranslate);
    run(first);
    BosBuilder second;
    // setmatrix takes the matrix left by the first sequence, so the square lands at 10 to 20
    // across and 20 to 30 down.
    second.name("setmatrix").real(0).real(0).real(10).real(10).systemName(nameRectfill);
    second.beginArray().real(50).string("y").endArray().integer(0).systemName(nameGet);
    // The element fetched above is the x, so the rectangle is 50 50 5 5. With the origin at 10 20
    // it starts at 60, 70 in the image.
    second.real(50).real(5).real(5).systemName(nameRectfill);
    second.name("matrix").integer(4).systemName(nameGet).real(40).real(5).real(5).systemName(nameRectfill);
    run(second);
    EXPECT_TRUE(context->errors().empty());
    context.reset();
    EXPECT_EQ(at(15, 25), 0x000000u);
    EXPECT_EQ(at(45, 55), 0xFFFFFFu); // where the later translation would have put it
    EXPECT_EQ(at(62, 72), 0x000000u);
    EXPECT_EQ(at(12, 62), 0x000000u); // x from the identity's offset, 0
}

TEST_F(ImageFixture, HitTestsAnswerThroughTheOperandStack) {
    BosBuilder b;
    b.real(10).real(50).systemName(nameMoveto).real(90).real(50).systemName(nameLineto);
    b.real(2).systemName(nameSetlinewidth);
    // A width of 2 around y 50 reaches from 49 to 51, so 50.9 is a hit and 52 is not.
    b.real(50).real(50.9f).name("instroke");
    b.real(50).real(52).name("instroke");
    run(b);
    // Answers come off the stack last one first, so the second test is read before the first. Both
    // variables start with the opposite of the expected answer, so a call that left them unset
    // would be noticed.
    bool second = true;
    bool first = false;
    ASSERT_TRUE(context->takeBoolean(second));
    ASSERT_TRUE(context->takeBoolean(first));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    bool none = false;
    // Two tests leave two answers and nothing else, so a third request has to fail.
    EXPECT_FALSE(context->takeBoolean(none));

    BosBuilder fill;
    // newpath drops the line used above, which the arc would otherwise be joined to. The result is
    // a quarter disc of radius 20 with x and y both above 50: 55 60 is about 11 from the centre
    // and inside, while 45 60 is on the wrong side of x 50.
    fill.systemName(nameNewpath).real(50).real(50).real(20).real(0).real(90).systemName(nameArc);
    fill.real(50).real(50).systemName(nameLineto).systemName(nameClosepath);
    fill.real(55).real(60).name("infill").real(45).real(60).name("infill");
    run(fill);
    bool outside = true;
    bool inside = false;
    ASSERT_TRUE(context->takeBoolean(outside));
    ASSERT_TRUE(context->takeBoolean(inside));
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
}

TEST(DrawingContext, GathersTheThreeWritesOfOneSequence) {
    RecordingContext recording;
    BosBuilder b;
    // The temporary array lasts until the end of this statement, so its data can be read only
    // during the call.
    b.string("abc").numbers(std::array<float, 2>{1, 2}.data(), 2).systemName(nameXyshow);
    const auto whole = b.bytes();
    // header and objects, then the two reals, then the string, as DPSChat writes them
    const std::size_t objects = 8 + 8 * 3;
    const float reals[] = {1, 2};
    recording.writeBinaryObjectSequence(whole.data(), objects);
    EXPECT_TRUE(recording.entries().empty());
    recording.writeBOSArray(reals, 2);
    EXPECT_TRUE(recording.entries().empty());
    recording.writeBOSString(whole.data() + objects + 16, whole.size() - objects - 16);
    ASSERT_EQ(recording.entries().size(), 1u);
    // Equality with the whole also proves that writeBOSArray turned the two floats into the same
    // 16 bytes of objects that the builder made.
    EXPECT_EQ(recording.entries()[0].bytes, whole);
    EXPECT_TRUE(recording.errors().empty());

    const std::uint8_t junk[] = {1, 2, 3};
    recording.writeBinaryObjectSequence(junk, 3);
    EXPECT_EQ(recording.errorCount(), 1u);
}


// Whole sequences in one write run at once, in order; a part of the next is
// kept until the rest comes, and bytes that are no sequence are reported
// and dropped with what was gathered.
TEST(DrawingContext, RunsTheWholeSequencesOfOneWriteAndKeepsTheRest) {
    RecordingContext recording;
    BosBuilder first, second, third;
    first.real(1).systemName(nameSetlinewidth);
    second.string("abc").systemName(nameShow);
    third.real(2).real(3).systemName(nameMoveto);
    const auto a = first.bytes(), b = second.bytes(), c = third.bytes();
    std::vector<std::uint8_t> stream(a);
    stream.insert(stream.end(), b.begin(), b.end());
    // Five bytes are less than a header, so the length of the third sequence is not yet known in
    // full when this write ends.
    stream.insert(stream.end(), c.begin(), c.begin() + 5);
    recording.writeBinaryObjectSequence(stream.data(), stream.size());
    ASSERT_EQ(recording.entries().size(), 2u);
    EXPECT_EQ(recording.entries()[0].bytes, a);
    EXPECT_EQ(recording.entries()[1].bytes, b);
    recording.writeBinaryObjectSequence(c.data() + 5, c.size() - 5);
    ASSERT_EQ(recording.entries().size(), 3u);
    EXPECT_EQ(recording.entries()[2].bytes, c);

    // The whole sequence in front still runs and makes the fourth entry. Only the stray byte after
    // it is reported, and the next write must start afresh without it.
    std::vector<std::uint8_t> spoilt(a);
    spoilt.push_back(7);
    recording.writeBinaryObjectSequence(spoilt.data(), spoilt.size());
    EXPECT_EQ(recording.entries().size(), 4u);
    EXPECT_EQ(recording.errorCount(), 1u);
    recording.writeBinaryObjectSequence(b.data(), b.size());
    ASSERT_EQ(recording.entries().size(), 5u);
    EXPECT_EQ(recording.entries()[4].bytes, b);
    EXPECT_EQ(recording.errorCount(), 1u);
}
TEST(DrawingContext, CurrentContextScopeRestoresThePreviousOne) {
    RecordingContext a;
    RecordingContext b;
    DrawingContext::setCurrent(&a);
    {
        CurrentContextScope scope(&b);
        EXPECT_EQ(DrawingContext::current(), &b);
    }
    EXPECT_EQ(DrawingContext::current(), &a);
    // The current context is shared by the whole program and this one ends with the test, so the
    // pointer must not outlive it.
    DrawingContext::setCurrent(nullptr);
}

TEST(PainterContext, InstanceDrawingGoesToTheOverlayAndIsTakenAway) {
    QImage view(40, 40, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    QImage overlay(40, 40, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    {
        // The inner block ends the context before the view is read. The overlay is read while the
        // context is still alive, between the calls that change it.
        ImageContext context(&view);
        context.attachInstanceLayer(&overlay);
        context.setInstance(true);
        BosBuilder b;
        b.real(0).real(0).real(40).real(40).systemName(nameRectfill);
        const auto bytes = b.bytes();
        context.writeBinaryObjectSequence(bytes.data(), bytes.size());
        context.setInstance(false);
        EXPECT_EQ(qAlpha(overlay.pixel(30, 30)), 255);
        // Clears only the given rectangle, from 0 to 20 both ways. The pixel at 30, 30 stays
        // painted until newInstance clears the rest.
        context.hideInstance(0, 0, 20, 20);
        EXPECT_EQ(qAlpha(overlay.pixel(10, 10)), 0);
        EXPECT_EQ(qAlpha(overlay.pixel(30, 30)), 255);
        context.newInstance();
        EXPECT_EQ(qAlpha(overlay.pixel(30, 30)), 0);
    }
    // The view under the overlay was never touched.
    EXPECT_EQ(view.pixel(30, 30), qRgb(255, 255, 255));
}

}  // namespace vorn
