// Pictures written into a PostScript file: the samples in hex row by row,
// transparency laid on white, large pictures scaled down to what a printer
// shows, nothing for what cannot be drawn, and the picture upright on
// flipped and unflipped pages (rendered with Ghostscript when installed).

#include "platform/dps/PostScriptFileContext.h"
#include "platform/dps/PostScriptImage.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace vorn {

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Top left red, top right green, bottom left blue, bottom right black.
QImage quarters() {
    // Four different corners, so that a turned, mirrored or swapped picture cannot pass for the
    // right one.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    return image;
}

}  // namespace

TEST(PostScriptImageTest, SamplesGoOutRowByRowFromTheTopWithTransparencyOnWhite) {
    QImage image = quarters();
    // Black but fully transparent: if alpha were just dropped, the last sample would be 000000 and
    // not FFFFFF.
    image.setPixel(1, 1, qRgba(0, 0, 0, 0));
    const std::string text = postScriptImage(image, QRectF(10, 20, 30, 40));
    // The samples fill a unit square, which is moved to the corner of the rectangle and stretched
    // to its size.
    EXPECT_TRUE(has(text, "10 20 translate 30 40 scale")) << text;
    EXPECT_TRUE(has(text, "2 2 8\n")) << text;
    // Red FF0000 and green 00FF00 from the top row, then blue 0000FF and the white of the
    // transparent pixel.
    EXPECT_TRUE(has(text, "false 3 colorimage\nFF000000FF000000FFFFFFFF\ngrestore\n")) << text;
}

TEST(PostScriptImageTest, LargePicturesAreScaledDownAndLinesStayShort) {
    // 100 points are 100 / 72 * 300 = 416.7 pixels, so 417, while the height of 2 is kept. 5000
    // points would allow 20833, but 4096 is the limit. 720 points allow 3000, yet 300 pixels are
    // not scaled up, and a tiny rectangle still gets one pixel.
    const struct {
        QSize pixels;
        QRectF rect;
        std::string size;
    } cases[] = {
        {{20000, 2}, {0, 0, 100, 10}, "417 2 8"},      // 100 points at 300 dpi
        {{20000, 20000}, {0, 0, 5000, 5000}, "4096 4096 8"},
        {{300, 200}, {0, 0, 720, 720}, "300 200 8"},   // small enough as it is
        {{50, 50}, {0, 0, 0.001, 0.001}, "1 1 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        QImage image(c.pixels, QImage::Format_RGB32);
        // The largest case takes 20000 * 20000 * 4 bytes, 1.6 GB, and without that memory the
        // image is null.
        ASSERT_FALSE(image.isNull());
        image.fill(Qt::gray);
        const std::string text = postScriptImage(image, c.rect);
        // The newline in front keeps 417 from matching the end of a longer number.
        EXPECT_TRUE(has(text, "\n" + c.size + "\n"));
        std::istringstream lines(text);
        std::size_t longest = 0;
        for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
        // Conforming PostScript allows 255 characters a line. A row of 4096 pixels has 24576 hex
        // digits, so it has to be broken up.
        EXPECT_LT(longest, 256u);
    }
}

TEST(PostScriptImageTest, NothingIsWrittenForWhatCannotBeDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(postScriptImage(QImage(), QRectF(0, 0, 10, 10)), "");
    EXPECT_EQ(postScriptImage(quarters(), QRectF(0, 0, 0, 10)), "");
    EXPECT_EQ(postScriptImage(quarters(), QRectF(0, 0, 10, -1)), "");
    // Width and height are good here and only x is not a number, so checking the size alone would
    // not be enough.
    EXPECT_EQ(postScriptImage(quarters(), QRectF(nan, 0, 10, 10)), "");
    EXPECT_EQ(postScriptImage(quarters(), QRectF(0, 0, std::numeric_limits<double>::infinity(), 10)), "");
}

TEST(PostScriptImageTest, APictureShowsUprightOnFlippedAndUnflippedPages) {
    const QString gs = QStandardPaths::findExecutable("gs");
    if (gs.isEmpty()) GTEST_SKIP() << "Ghostscript is not installed";
    for (const bool flipped : {true, false}) {
        SCOPED_TRACE(flipped ? "flipped" : "unflipped");
        QTemporaryDir dir;
        const QString file = dir.filePath("picture.ps"), png = dir.filePath("page.png");
        {
            std::ofstream out(file.toStdString());
            // Declared after the stream, so it is destroyed first and can still write the end of
            // the document.
            PostScriptFileContext context(out, {"Picture", 200, 100, flipped});
            context.writePostScript(postScriptImage(quarters(), QRectF(0, 0, 200, 100)));
        }
        QProcess process;
        // Interpolation is turned off because 2 by 2 samples are blown up to 200 by 100, and
        // blended colours would fail the exact comparisons below.
        process.start(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                           "-dDEVICEWIDTHPOINTS=200", "-dDEVICEHEIGHTPOINTS=100", "-dFIXEDMEDIA",
                           "-dInterpolateControl=0", "-sOutputFile=" + png, file});
        process.waitForFinished(60000);
        const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
        ASSERT_EQ(process.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains("Error")) << output.toStdString();
        const QImage page(png);
        ASSERT_EQ(page.size(), QSize(200, 100));
        // Each sample covers 100 by 50 pixels, and these points lie well inside their quarters.
        // The same colours are expected whether or not the page is flipped.
        EXPECT_EQ(page.pixel(20, 20) & 0xffffff, 0xff0000u);
        EXPECT_EQ(page.pixel(180, 20) & 0xffffff, 0x00ff00u);
        EXPECT_EQ(page.pixel(20, 80) & 0xffffff, 0x0000ffu);
        EXPECT_EQ(page.pixel(180, 80) & 0xffffff, 0x000000u);
    }
}

}  // namespace vorn
