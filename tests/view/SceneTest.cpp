// One small scene drawn through dpsc onto each kind of context: an image,
// a PDF page and a PostScript file (rendered with Ghostscript when it is
// installed). Fonts are the installed ones.

#include "platform/dps/PainterContext.h"
#include "platform/dps/PostScriptFileContext.h"
#include "platform/dps/PrintContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace vorn {

namespace {

// Draws the same few shapes and words through the global dpsc onto three kinds of output and holds
// the results to one set of pixel checks. Each test makes its context current, calls drawScene,
// reads the context's errors and clears the current context before that context is destroyed. The
// image is checked directly; PDF and PostScript output is first rendered at one pixel to the
// point, so checkPage can use the scene's own coordinates. A position changed in drawScene
// therefore needs the matching change in checkPage.
constexpr std::uint32_t red = 0x0000FF;
// Red sits in the low byte and blue in the third, the reverse of what checkPage reads: 0x0000FF
// comes back as 0xFF0000.
constexpr std::uint32_t green = 0x00FF00;
constexpr std::uint32_t patternedBlue = 0x1AFF0000; // pattern 26: two dots in every 4 by 4 cell
constexpr std::uint32_t black = 0;

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
    }
    ~SceneTest() override {
        // The drawing objects go while the font provider is still current. The member fonts
        // outlives this body, so the provider pointer is cleared before it could dangle.
        destroyDrawingObjects();
        DrawingContext::setCurrent(nullptr);
        FontProvider::setCurrent(nullptr);
    }

    // A page of 200 by 100 points, y down.
    void drawScene() {
        dpsc->setcolor(red);
        dpsc->rectfill(10, 10, 50, 30);
        dpsc->setcolor(green);
        dpsc->rectfill(70, 10, 50, 30);
        dpsc->setcolor(patternedBlue);
        dpsc->rectfill(130, 10, 50, 30);
        dpsc->setcolor(black);
        dpsc->setfont(fonts.fontNamed("Helvetica-Bold", 16), 1);
        dpsc->showAt("Vorn", 10, 75);
        dpsc->showAt("\xC3\xA9t\xC3\xA9", 60, 75);
        dpsc->gsave();
        dpsc->translate(160, 70);
        dpsc->drawpie(25, 0, 90, 1, 0.5f, 0, 0);
        dpsc->grestore();
        dpsc->flush();
    }

    static void checkPage(const QImage& page) {
        // ASSERT leaves this function at once, so an image that failed to load, 0 by 0 in size,
        // does not reach the pixel reads below.
        ASSERT_EQ(page.size(), QSize(200, 100));
        auto rgb = [&page](int x, int y) { return page.pixel(x, y) & 0xFFFFFF; };
        EXPECT_EQ(rgb(30, 25), 0xFF0000u);
        EXPECT_EQ(rgb(90, 25), 0x00FF00u);
        EXPECT_EQ(rgb(65, 25), 0xFFFFFFu);
        int blue = 0;
        int white = 0;
        for (int y = 12; y < 38; ++y) {
            for (int x = 132; x < 178; ++x) {
                const QColor c = page.pixelColor(x, y);
                blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
                white += rgb(x, y) == 0xFFFFFFu;
            }
        }
        // The box holds 46 by 26 = 1196 pixels. Two dots in sixteen give about 150 blue and 1046
        // white, so both limits leave room for differences between renderers.
        EXPECT_GT(blue, 100);
        EXPECT_GT(white, 600);
        int ink = 0;
        for (int y = 60; y < 78; ++y) {
            for (int x = 10; x < 100; ++x) ink += qGray(page.pixel(x, y)) < 96;
        }
        EXPECT_GT(ink, 60);
        // The pie's slice runs from 0 to 90 degrees, downwards in this space.
        const QColor inside = page.pixelColor(172, 82);
        EXPECT_GT(inside.red(), 200);
        EXPECT_NEAR(inside.green(), 128, 40);
        EXPECT_LT(inside.blue(), 60);
        // This point is 12 left of and 12 below the centre at (160, 70), within the radius but
        // outside the slice; it would be orange if the angles ran the other way.
        EXPECT_EQ(rgb(148, 82), 0xFFFFFFu);
    }

    static QImage renderWithGhostscript(const QString& gs, const QString& file, const QString& dir) {
        const QString png = dir + "/page.png";
        QProcess process;
        // At 72 dots per inch a point is one pixel, which gives the 200 by 100 image checkPage
        // expects. One alpha bit turns antialiasing off, so flat colours compare exactly.
        process.start(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                           "-dDEVICEWIDTHPOINTS=200", "-dDEVICEHEIGHTPOINTS=100", "-dFIXEDMEDIA",
                           "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1", "-sOutputFile=" + png, file});
        process.waitForFinished(60000);
        const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains("Error")) << output.toStdString();
        return QImage(png);
    }

    QtFontProvider fonts;
};

} // namespace

TEST_F(SceneTest, DrawsOntoAnImage) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        ImageContext context(&image);
        DrawingContext::setCurrent(&context);
        drawScene();
        // front() is evaluated only when the expectation fails, so it is not called on an empty
        // list.
        EXPECT_TRUE(context.errors().empty()) << context.errors().front();
        DrawingContext::setCurrent(nullptr);
    }
    checkPage(image);
}

TEST_F(SceneTest, PrintsOnePdfPageOfTheRightSize) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // Declared before the context, the writer is destroyed after it and finishes the PDF then;
        // the buffer is read only after this block.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PrintContext context(&writer);
        DrawingContext::setCurrent(&context);
        dpsc->startPrinting();
        drawScene();
        EXPECT_TRUE(context.errors().empty());
        DrawingContext::setCurrent(nullptr);
    }
    const QByteArray pdf = buffer.data();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QString text = QString::fromLatin1(pdf);
    // The [^s] keeps the /Pages tree node out of the count.
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
    EXPECT_TRUE(text.contains(QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+200(\\.0+)?\\s+100(\\.0+)?\\s*\\]"))) << "no page box";

    const QString gs = QStandardPaths::findExecutable("gs");
    if (gs.isEmpty()) GTEST_SKIP() << "Ghostscript is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath("scene.pdf");
    {
        std::ofstream out(file.toStdString(), std::ios::binary);
        out.write(pdf.constData(), pdf.size());
    }
    checkPage(renderWithGhostscript(gs, file, dir.path()));
}

TEST_F(SceneTest, PrintsAPostScriptFileThatGhostscriptRenders) {
    QTemporaryDir dir;
    const QString file = dir.filePath("scene.ps");
    {
        // The stream is declared first, so it outlives the context and is closed before
        // Ghostscript opens the file.
        std::ofstream out(file.toStdString());
        PostScriptFileContext context(out, {"Scene", 200, 100, true});
        DrawingContext::setCurrent(&context);
        dpsc->startPrinting();
        drawScene();
        EXPECT_TRUE(context.errors().empty());
        DrawingContext::setCurrent(nullptr);
    }
    const QString gs = QStandardPaths::findExecutable("gs");
    if (gs.isEmpty()) GTEST_SKIP() << "Ghostscript is not installed";
    checkPage(renderWithGhostscript(gs, file, dir.path()));
}

}  // namespace vorn
