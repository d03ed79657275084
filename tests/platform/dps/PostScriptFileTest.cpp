/*
 * Draws the same page twice into a PostScript document and checks it first as text, then as pixels
 * rendered by Ghostscript. Drawing goes in as binary object sequences, built with BosBuilder and
 * passed on by send, and must come out as readable operators. The document is complete only once
 * its context has been closed, so writeDocument reads the stream after that. A last test feeds in
 * sequences that have no text form and expects them to be counted as errors and kept out of the
 * output.
 */
#include "platform/dps/BosBuilder.h"
#include "platform/dps/PatternPostScript.h"
#include "platform/dps/PostScriptFileContext.h"
#include "platform/dps/SystemNames.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vorn {

namespace {

void send(DrawingContext& context, const BosBuilder& b) {
    const auto bytes = b.bytes();
    context.writeBinaryObjectSequence(bytes.data(), bytes.size());
}

// A page of 200 by 100 points: a red rectangle, a rectangle in blue
// pattern 26, and a line of text with a character outside ASCII.
void drawPage(PostScriptFileContext& ps) {
    // Sent again for each page, because the restore that ends a page takes back what was defined
    // after its save.
    ps.writePostScript(patternProlog());
    BosBuilder b;
    b.real(1).real(0).real(0).systemName(nameSetrgbcolor);
    b.real(10).real(10).real(50).real(30).systemName(nameRectfill);
    // Arrays count from 0, so pattern 26 is at index 25. The 0 0 1 before it is the blue the
    // pattern is painted in.
    b.real(0).real(0).real(1).name("VornPatterns").integer(25).systemName(nameGet).name("setpattern");
    const float patterned[] = {70, 10, 50, 30};
    // One array operand here, four separate numbers for the red rectangle: both forms of rectfill
    // get written.
    b.numbers(patterned, 4).systemName(nameRectfill);
    send(ps, b);
    ps.setFont("Helvetica", {12, 0, 0, 12, 0, 0});
    BosBuilder text;
    text.real(0).real(0).real(0).systemName(nameSetrgbcolor);
    text.real(10).real(80).systemName(nameMoveto).string("H\xC3\xA9(l)\\o");
    // An x and y advance for each of the 7 characters; the two bytes C3 A9 are one character in
    // UTF-8. The x advances add up to 38, so the text spans 10 to 48.
    const float advances[] = {9, 0, 7, 0, 4, 0, 3, 0, 4, 0, 4, 0, 7, 0};
    text.numbers(advances, 14).systemName(nameXyshow);
    send(ps, text);
}

std::string writeDocument() {
    std::ostringstream out;
    {
        // The block ends the context, and with it the second page, which has no endPage of its
        // own, before the stream is read.
        PostScriptFileContext ps(out, {"Scene", 200, 100, true});
        drawPage(ps);
        ps.endPage();
        drawPage(ps);
        EXPECT_TRUE(ps.errors().empty());
    }
    return out.str();
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(PostScriptFile, WritesAConformingDocumentWithIndependentPages) {
    const std::string ps = writeDocument();
    // Searching backwards from position 0 can only match at the very start.
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(ps.find("%%BoundingBox: 0 0 200 100\n"), std::string::npos);
    EXPECT_NE(ps.find("%%Pages: 2\n"), std::string::npos);
    EXPECT_EQ(count(ps, "%%Page: "), 2);
    EXPECT_EQ(count(ps, "/VornPageSave save def"), 2);
    EXPECT_EQ(count(ps, "VornPageSave restore\nshowpage"), 2);
    EXPECT_NE(ps.find("%%DocumentNeededResources: font Helvetica\n"), std::string::npos);
    EXPECT_EQ(ps.substr(ps.size() - 6), "%%EOF\n");
    // Sequences as text: the font copy in Latin-1, escaped strings, arrays.
    EXPECT_NE(ps.find("/Helvetica-VornLatin1 /Helvetica VornLatin1Font\n"), std::string::npos);
    // The font was set with 12 for y; on a flipped page it must be -12, or the letters would stand
    // on their heads.
    EXPECT_NE(ps.find("/Helvetica-VornLatin1 [12 0 0 -12 0 0] selectfont\n"), std::string::npos);
    // The accented letter is E9 in Latin-1, octal 351. Parentheses and the backslash are escaped
    // so that they do not end or alter the string.
    EXPECT_NE(ps.find("10 80 moveto (H\\351\\(l\\)\\\\o) [9 0 7 0"), std::string::npos);
    EXPECT_NE(ps.find("0 0 1 VornPatterns 25 get setpattern [70 10 50 30] rectfill"), std::string::npos);
    EXPECT_NE(ps.find("0 100 translate 1 -1 scale"), std::string::npos);
}

TEST(PostScriptFile, RendersWithGhostscript) {
    const QString gs = QStandardPaths::findExecutable("gs");
    if (gs.isEmpty()) GTEST_SKIP() << "Ghostscript is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("scene.ps");
    {
        // Closes the file before Ghostscript opens it, so that nothing is left in the buffer.
        std::ofstream out(file.toStdString());
        out << writeDocument();
    }
    for (const bool level1 : {false, true}) {
        const QString png = dir.filePath(level1 ? "level1-%d.png" : "level2-%d.png");
        // At 72 dpi a point is a pixel, so the coordinates of drawPage can be looked up in the
        // image as they are.
        QStringList args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                            "-dDEVICEWIDTHPOINTS=200", "-dDEVICEHEIGHTPOINTS=100", "-dFIXEDMEDIA",
                            "-sOutputFile=" + png};
        // -c runs this before the document, which then sees a Level 1 interpreter; -f ends it so
        // that the next argument is a file again.
        if (level1) args << "-c" << "/languagelevel 1 def" << "-f";
        args << file;
        QProcess process;
        process.start(gs, args);
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
        ASSERT_EQ(process.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains("Error")) << output.toStdString();
        for (int page = 1; page <= 2; ++page) {
            QImage image(dir.filePath(QString(level1 ? "level1-%1.png" : "level2-%1.png").arg(page)));
            ASSERT_FALSE(image.isNull());
            ASSERT_EQ(image.size(), QSize(200, 100));
            EXPECT_EQ(image.pixel(30, 25) & 0xFFFFFF, 0xFF0000u);
            int blue = 0;
            int white = 0;
            int dark = 0;
            // Two pixels inside the patterned rectangle on each side, 46 by 26 or 1196 pixels. A
            // plain fill turns nearly all of them blue, the pattern only a few.
            for (int y = 12; y < 38; ++y) {
                for (int x = 72; x < 118; ++x) {
                    const QRgb p = image.pixel(x, y) & 0xFFFFFF;
                    blue += p == 0x0000FFu;
                    white += p == 0xFFFFFFu;
                }
            }
            for (int y = 68; y < 82; ++y) {
                for (int x = 10; x < 50; ++x) dark += qGray(image.pixel(x, y)) < 100;
            }
            EXPECT_GT(dark, 20) << "text on page " << page;
            if (level1) {
                // Without Level 2 the pattern falls back to its plain colour.
                EXPECT_GT(blue, 1000);
            } else {
                EXPECT_GT(blue, 80);
                EXPECT_GT(white, 800);
            }
        }
    }
}

TEST(PostScriptFile, RefusesSequencesItCannotWriteAsText) {
    std::ostringstream out;
    PostScriptFileContext ps(out, {});
    BosBuilder unknown;
    unknown.real(1).systemName(2); // an index of no operator we send
    send(ps, unknown);
    BosBuilder badName;
    // The parenthesis would start a string in the file and swallow what follows, so such a name
    // cannot be written.
    badName.name("a(b");
    send(ps, badName);
    EXPECT_EQ(ps.errorCount(), 2u);
    // The context is still alive here, so the document is finished by hand before it is read.
    ps.finish();
    EXPECT_EQ(out.str().find("a(b"), std::string::npos);
}

}  // namespace vorn
