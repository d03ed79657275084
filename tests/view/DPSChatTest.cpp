/*
 * Drives the drawing buffer dpsc over a recording context and checks what reaches that context
 * after a flush. Operators gather in dpsc, with rectangles and positioned strings held back in
 * batches of their own, and the tests compare the result as raw bytes, as text from sent() or as
 * parsed sequences. Several tests also read the buffer's counters before flushing, to see what is
 * still pending. Colour and font are remembered between calls, so the order of setcolor, setfont,
 * gsave, grestore and flush decides what is sent again.
 */
#include "ViewTestSupport.h"

#include "platform/dps/BinaryObjectSequence.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <algorithm>

namespace vorn {

namespace {

using Kind = RecordingContext::Kind;

std::string repeated(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// One copy may itself hold several numbers: 100 copies of "0 0 1 1" stand for 400 numbers.
std::string numbersText(int count, const char* each) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + std::string(each);
    return out;
}

} // namespace

using DPSChatTest = DrawingFixture;

TEST_F(DPSChatTest, LaysOutTheSequenceByteForByte) {
    dpsc->setlinewidth(2);
    dpsc->show("abc");
    dpsc->rectfill(1, 2, 3, 4);
    dpsc->flush();
    // The offsets in the expected bytes count from the first object, not from the header: the
    // array is at 6 x 8 = 48, the string at 48 + 4 x 8 = 80. Multi-byte values have their low byte
    // first, so 2.0 ends in 0x40.
    const auto sequences = recording.sequences();
    ASSERT_EQ(sequences.size(), 1u);
    // 6 objects, 4 numbers, 3 string bytes rounded up to 4.
    const std::vector<std::uint8_t> expected = {
        129, 0, 6, 0, 92, 0, 0, 0,                      // header: count 6, length 8 + 48 + 32 + 4
        2, 0, 0, 0, 0x00, 0x00, 0x00, 0x40,             // 2.0
        0x83, 0, 0xFF, 0xFF, 155, 0, 0, 0,              // setlinewidth
        5, 0, 3, 0, 80, 0, 0, 0,                        // (abc) after 6 objects and 4 numbers
        0x83, 0, 0xFF, 0xFF, 160, 0, 0, 0,              // show
        9, 0, 4, 0, 48, 0, 0, 0,                        // [1 2 3 4] after the 6 objects
        0x83, 0, 0xFF, 0xFF, 128, 0, 0, 0,              // rectfill
        2, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F,             // 1.0
        2, 0, 0, 0, 0x00, 0x00, 0x00, 0x40,             // 2.0
        2, 0, 0, 0, 0x00, 0x00, 0x40, 0x40,             // 3.0
        2, 0, 0, 0, 0x00, 0x00, 0x80, 0x40,             // 4.0
        'a', 'b', 'c', 0,
    };
    EXPECT_EQ(sequences[0]->bytes, expected);
}

TEST_F(DPSChatTest, TheHundredAndFirstRectangleSendsTheBatchFirst) {
    for (int i = 0; i < 100; ++i) dpsc->rectfill(0, 0, 1, 1);
    // Waiting rectangles take up no objects. Writing the batch out costs two, the array and the
    // operator, plus four numbers for each rectangle, which gives the 2 and 400 below.
    EXPECT_EQ(dpsc->objectsUsed, 0);
    EXPECT_EQ(dpsc->pendingRectangles, 100);
    dpsc->rectfill(5, 6, 7, 8);
    EXPECT_EQ(dpsc->objectsUsed, 2);
    EXPECT_EQ(dpsc->numbersUsed, 400);
    EXPECT_EQ(dpsc->pendingRectangles, 1);
    dpsc->flush();
    const auto text = sent();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0], "[" + numbersText(100, "0 0 1 1") + "] rectfill [5 6 7 8] rectfill");
}

TEST_F(DPSChatTest, RectanglesKeepTheirPlaceAmongOtherOperators) {
    dpsc->rectfill(0, 0, 1, 1);
    // The moveto has to push the waiting rectangle out ahead of itself. Were the two rectangles
    // merged into one batch, the painting order would change.
    dpsc->moveto(3, 4);
    dpsc->rectfill(2, 2, 1, 1);
    dpsc->flush();
    EXPECT_EQ(sent(), std::vector<std::string>{"[0 0 1 1] rectfill 3 4 moveto [2 2 1 1] rectfill"});
}

TEST_F(DPSChatTest, RunsOfStringsBecomeOneXyshowWithPerCharacterAdvances) {
    fonts.setUnitWidth(U'a', 0.5f);
    fonts.setUnitWidth(U'b', 0.7f);
    fonts.setUnitWidth(U'c', 0.9f);
    dpsc->setfont(font(10), 0);
    dpsc->showAt("ab", 10, 20);
    // The last advance of the first string bridges the gap to this one: "a" moves from 10 to 15,
    // and "b" gets 50 - 15 = 35 instead of its own width of 7. The final "c" keeps its own 9.
    dpsc->showAt("c", 50, 20);
    dpsc->flush();
    EXPECT_EQ(sent(), std::vector<std::string>{
                          "(Helvetica) [10 0 0 10 0 0] selectfont 10 20 moveto (abc) [5 0 35 0 9 0] xyshow"});
    // The run's text is followed by a zero byte the string does not count.
    const auto& bytes = recording.sequences()[0]->bytes;
    // 9 bytes of font name, 3 of text and the zero byte make 13, padded to 16; hence four zeros at
    // the end.
    const std::string tail(bytes.end() - 16, bytes.end());
    EXPECT_EQ(tail, std::string("Helvetica") + "abc" + std::string(4, '\0'));
}

TEST_F(DPSChatTest, RunAdvancesCountCharactersNotBytes) {
    dpsc->setfont(font(10), 0);
    dpsc->showAt("\xC3\xA9t\xC3\xA9", 0, 0); // été
    dpsc->flush();
    // Five bytes but three characters, so there are three advance pairs, each 0.625 x 10 = 6.25
    // wide.
    EXPECT_EQ(sent()[0], "(Helvetica) [10 0 0 10 0 0] selectfont 0 0 moveto (\xC3\xA9t\xC3\xA9) "
                         "[6.25 0 6.25 0 6.25 0] xyshow");
}

TEST_F(DPSChatTest, LongStringsGoOutWithShowAndFullRunsAreSentFirst) {
    dpsc->setfont(font(10), 0);
    // 768 characters are too many for a run, so the string skips xyshow and its advances; 767, as
    // used below, still fit.
    dpsc->showAt(repeated('x', 768).c_str(), 1, 2);
    dpsc->flush();
    EXPECT_EQ(sent().back(), "(Helvetica) [10 0 0 10 0 0] selectfont 1 2 moveto (" + repeated('x', 768) + ") show");

    recording.clear();
    dpsc->setfont(font(10), 0);
    dpsc->showAt("y", 0, 0);
    dpsc->showAt(repeated('z', 767).c_str(), 5, 5);
    // Together with the waiting "y" the run would reach 768, so "y" went out first and the long
    // string began a run of its own.
    EXPECT_EQ(dpsc->pendingCharacters, 767);
    dpsc->flush();
    const std::string text = sent().back();
    EXPECT_NE(text.find("0 0 moveto (y) [6.25 0] xyshow 5 5 moveto (" + repeated('z', 767) + ")"),
              std::string::npos);
}

TEST_F(DPSChatTest, ColourWordsAreSentOnceBetweenFlushes) {
    const std::uint32_t orange = 0x0080FF; // red 255, green 128, blue 0
    dpsc->setcolor(orange);
    dpsc->setcolor(orange);
    dpsc->flush();
    // The flush dropped the remembered colour, so the same word is sent again here, while the
    // repeat before the flush added nothing. The components are bytes over 255: 128 / 255 =
    // 0.5019608.
    dpsc->setcolor(orange);
    dpsc->flush();
    const auto text = sent();
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0], "1 0.5019608 0 setrgbcolor");
    EXPECT_EQ(text[1], text[0]);
}

TEST_F(DPSChatTest, AnEmptyFlushWritesNothingButForgetsColourAndFont) {
    dpsc->setcolor(0x0000FF);
    dpsc->setfont(font(12), 0);
    dpsc->flush();
    dpsc->flush();
    // The second flush had nothing to send, so it must not add an empty sequence to the recording.
    EXPECT_EQ(recording.entries().size(), 1u);
    dpsc->setcolor(0x0000FF);
    dpsc->setfont(font(12), 0);
    dpsc->flush();
    const auto text = sent();
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[1], text[0]);
}

TEST_F(DPSChatTest, AFlippedFontHasItsVerticalScaleNegated) {
    dpsc->setfont(font(12), 1);
    dpsc->flush();
    EXPECT_EQ(sent(), std::vector<std::string>{"(Helvetica) [12 0 0 -12 0 0] selectfont"});
}

TEST_F(DPSChatTest, TheFontCacheTellsFlippedFromUpright) {
    dpsc->setfont(font(12), 0);
    dpsc->setfont(font(12), 0);
    // Same font and size, but the flip flag is part of what is remembered. Without it this call
    // would be taken for a repeat and the text would be drawn with the upright matrix.
    dpsc->setfont(font(12), 1);
    dpsc->flush();
    EXPECT_EQ(sent()[0], "(Helvetica) [12 0 0 12 0 0] selectfont (Helvetica) [12 0 0 -12 0 0] selectfont");
}

TEST_F(DPSChatTest, GrestoreBringsBackWhatWasRememberedBeforeGsave) {
    const std::uint32_t red = 0x0000FF;
    const std::uint32_t blue = 0xFF0000;
    dpsc->setcolor(red);
    // What is remembered has to follow the graphics state. If blue were still remembered after the
    // grestore, the next setcolor(blue) would be dropped and the drawing would go on in red.
    dpsc->gsave();
    dpsc->setcolor(blue);
    dpsc->grestore();
    dpsc->setcolor(blue); // the context is red again: blue must be sent
    dpsc->gsave();
    dpsc->setfont(font(12), 0);
    dpsc->grestore();
    dpsc->setfont(font(12), 0); // the font went with the grestore
    dpsc->flush();
    EXPECT_EQ(sent()[0], "1 0 0 setrgbcolor gsave 0 0 1 setrgbcolor grestore 0 0 1 setrgbcolor gsave "
                         "(Helvetica) [12 0 0 12 0 0] selectfont grestore (Helvetica) [12 0 0 12 0 0] selectfont");

    recording.clear();
    dpsc->setcolor(red);
    dpsc->gsave();
    dpsc->setcolor(blue);
    dpsc->grestore();
    dpsc->setcolor(red); // still red in the context: nothing to send
    // This sets the colour without going through setcolor, so the remembered red no longer holds
    // and the following setcolor must send it again.
    dpsc->setrgbcolor(0, 1, 0, 0);
    dpsc->setcolor(red); // a direct colour changed it
    dpsc->flush();
    EXPECT_EQ(sent()[0], "1 0 0 setrgbcolor gsave 0 0 1 setrgbcolor grestore 0 1 0 setrgbcolor 1 0 0 setrgbcolor");
}

TEST_F(DPSChatTest, APatternedColourOnScreenNamesTheNativeTile) {
    // The top byte is the pattern number and the array index is one less, so pattern 5 becomes
    // index 4. On screen no prolog is sent.
    dpsc->setcolor(0x05FF0000); // blue, pattern 5
    dpsc->flush();
    EXPECT_EQ(sent(), std::vector<std::string>{"0 0 1 ~VornPatterns 4i get ~setpattern"});
    EXPECT_EQ(dpsc->patternsSent, 0);
}

TEST_F(DPSChatTest, ThePatternPrologGoesOncePerPrintJob) {
    recording.setDrawingToScreen(false);
    auto prologs = [this] {
        // Matching the opening piece alone counts each prolog once, although it arrives as eleven
        // separate entries.
        return std::count_if(recording.entries().begin(), recording.entries().end(), [](const auto& e) {
            return e.kind == Kind::PostScript && e.text.rfind("gsave /VornPatterns where", 0) == 0;
        });
    };
    dpsc->startPrinting();
    dpsc->setcolor(0x05FF0000);
    dpsc->setcolor(0x07FF0000);
    dpsc->flush();
    ASSERT_EQ(prologs(), 1);
    const auto& e = recording.entries();
    // the three components, the opening, nine groups of definitions, the closing, the rest
    ASSERT_EQ(e.size(), 13u);
    // The colour components were already in the buffer when the prolog fell due. They are flushed
    // ahead of it, so they wait on the operand stack until setpattern takes them.
    EXPECT_EQ(sequenceText(e[0].bytes), "0 0 1");
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(e[static_cast<std::size_t>(i)].kind, Kind::PostScript);
    EXPECT_EQ(e[1].text, "gsave /VornPatterns where {pop} {_NSLevel2 {(__NSbasematrix setmatrix\n");
    EXPECT_EQ(e[2].text.rfind("/AVornpattern1 <<", 0), 0u);
    EXPECT_NE(e[10].text.find("/VornPatterns [AVornpattern1 "), std::string::npos);
    EXPECT_EQ(e[11].text.rfind(") cvx exec} {/VornPatterns [0 0 0", 0), 0u);
    // the second patterned colour adds only its seven objects
    const std::string rest = sequenceText(e[12].bytes);
    EXPECT_EQ(rest, "~VornPatterns 4i get ~setpattern 0 0 1 ~VornPatterns 6i get ~setpattern");

    dpsc->setcolor(0x09FF0000);
    dpsc->flush();
    EXPECT_EQ(prologs(), 1);
    // A new job starts without the definitions of the last one, so the next patterned colour has
    // to bring the prolog again.
    dpsc->startPrinting();
    dpsc->setcolor(0x05FF0000);
    dpsc->flush();
    EXPECT_EQ(prologs(), 2);
}

TEST_F(DPSChatTest, PrintingShowsTextAtOnceAndLetsTheFontSetItself) {
    recording.setDrawingToScreen(false);
    dpsc->setfont(font(12), 1);
    dpsc->showAt("ab", 3, 4);
    dpsc->flush();
    const auto& e = recording.entries();
    ASSERT_EQ(e.size(), 2u);
    // Off screen the font arrives as an entry of its own rather than as a selectfont in the
    // sequence, and it must come before the text that uses it. The string is not gathered into a
    // run, so show takes the place of xyshow.
    EXPECT_EQ(e[0].kind, Kind::Font);
    EXPECT_EQ(e[0].text, "Helvetica");
    EXPECT_EQ(e[0].matrix, (std::array<float, 6>{12, 0, 0, -12, 0, 0})); // the page is flipped
    EXPECT_EQ(sequenceText(e[1].bytes), "3 4 moveto (ab) show");
}

TEST_F(DPSChatTest, AStringLongerThanTheStringAreaIsSentInChunks) {
    std::string text;
    for (int i = 0; i < 70000; ++i) text += "\xC3\xA9"; // 140000 bytes
    dpsc->show(text.c_str());
    dpsc->flush();
    std::string joined;
    for (const auto* s : recording.sequences()) {
        const BinaryObjectSequence seq = BinaryObjectSequence::parse(s->bytes.data(), s->bytes.size());
        ASSERT_TRUE(seq.valid()) << seq.error();
        for (std::size_t i = 0; i < seq.size(); ++i) {
            const BosValue v = seq.object(i);
            if (v.type != BosType::String) continue;
            EXPECT_LE(v.text.size(), static_cast<std::size_t>(DPSChat::showChunkLimit));
            joined += v.text;
            // A string operand is directly followed by its operator, so the next object exists;
            // 160 is the index of show.
            EXPECT_EQ(seq.object(i + 1).systemIndex, 160); // each chunk is shown
        }
    }
    EXPECT_EQ(joined, text);
}

TEST_F(DPSChatTest, FullObjectAreasAreSentWithoutLosingAnything) {
    for (int i = 0; i < 3000; ++i) dpsc->moveto(static_cast<float>(i), 0);
    for (int i = 0; i < 2000; ++i) {
        dpsc->rectfill(0, 0, 1, 1);
        // The newpath between rectangles keeps them from sharing a batch, so each costs two
        // objects and the newpath a third. With three for every moveto, 9000 + 6000 = 15000
        // objects must arrive, spread over several sequences.
        dpsc->newpath();
    }
    dpsc->flush();
    EXPECT_TRUE(recording.errors().empty());
    std::size_t objects = 0;
    for (const auto* s : recording.sequences()) {
        const BinaryObjectSequence seq = BinaryObjectSequence::parse(s->bytes.data(), s->bytes.size());
        ASSERT_TRUE(seq.valid());
        EXPECT_LE(seq.size(), static_cast<std::size_t>(DPSChat::maxObjects));
        objects += seq.size();
    }
    EXPECT_GT(recording.sequences().size(), 1u);
    EXPECT_EQ(objects, 3000u * 3 + 2000u * 3);
}

TEST_F(DPSChatTest, CompositeShapesUseTheirOwnColourOutsideTheCache) {
    dpsc->doCross(10, 10, 4, 1, 0, 0, 0);
    dpsc->flush();
    // The square starts at 10 - 4 / 2 = 8. The inner gsave keeps the fill colour to itself and
    // saves the path, which fill would otherwise consume before the stroke.
    EXPECT_EQ(sent()[0], "gsave newpath 8 8 moveto 4 0 rlineto 0 4 rlineto -4 0 rlineto closepath gsave 1 0 0 "
                         "setrgbcolor fill grestore 1 setlinewidth stroke grestore");
    recording.clear();
    dpsc->framerect(0, 0, 10, 20);
    dpsc->oval(0, 0, 10, 20, 2);
    dpsc->flush();
    // The frame is four strips 1 thick, the far ones at 20 - 1 = 19 and 10 - 1 = 9. The oval's
    // radii are (10 - 2) / 2 = 4 and (20 - 2) / 2 = 9. Its scaling is undone with setmatrix
    // because a grestore would discard the path as well.
    EXPECT_EQ(sent()[0], "[0 0 10 1 0 19 10 1 0 0 1 20 9 0 1 20] rectfill matrix currentmatrix 5 10 translate "
                         "4 9 scale 0 0 1 0 360 arc setmatrix");
}

}  // namespace vorn
