// The colour, font and picker widgets driven through their mouse and drop
// handlers.
#include "panels/AlignmentButton.h"
#include "panels/BorderButton.h"
#include "panels/ColorDragData.h"
#include "panels/FontWell.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/PanelDrag.h"
#include "panels/PatternWell.h"
#include "panels/TbColorWell.h"
#include "panels/TbFontPanel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ClipboardPasteboard.h"

#include <QColorDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorn {

namespace {

// Stands in for the platform's drag while it lives, so a drag in a test is recorded and does not
// start a real one. It keeps the payloads, which tests can then drop on another well. The starter
// holds this object's address, so the destructor has to take it out again.
struct RecordedDrags {
    RecordedDrags() {
        setPanelDragStarter([this](QWidget*, std::unique_ptr<QMimeData> data, const QImage& image, QPoint) {
            drags.push_back(std::move(data));
            sizes.push_back(image.size());
        });
    }
    ~RecordedDrags() { setPanelDragStarter(nullptr); }
    std::vector<std::unique_ptr<QMimeData>> drags;
    std::vector<QSize> sizes;
};

QString mime(const char* type) { return QString::fromStdString(mimeOfPasteboardType(type)); }

// Wraps raw bytes as a drop of the given pasteboard type, which lets tests offer payloads of the
// wrong length or type.
std::unique_ptr<QMimeData> bytesAs(const char* type, QByteArray bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(mime(type), bytes);
    return data;
}

}  // namespace

TEST(TbColorWell, AClickOpensTheSharedDialogAndAMoveInsideDragsTheColour) {
    RecordedDrags recorded;
    TbColorWell well;
    well.resize(40, 30);
    well.setTbColor(TbColorFromRGB(255, 0, 0, 0));
    // On the border and in the middle alike, a click opens the dialog.
    for (const QPoint at : {QPoint(3, 3), QPoint(20, 15)}) {
        QTest::mouseClick(&well, Qt::LeftButton, {}, at);
        EXPECT_TRUE(recorded.drags.empty());
        EXPECT_TRUE(TbColorWell::sharedColorDialog().isVisible());
        EXPECT_FALSE(TbColorWell::sharedColorDialog().isModal());
        EXPECT_EQ(TbColorWell::activeWell(), &well);
        // Hidden after each click, so the next visibility check cannot pass on an earlier opening.
        TbColorWell::sharedColorDialog().hide();
    }

    // A press inside that moves drags, and its release opens nothing.
    QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(20, 15));
    // The press alone starts nothing, since it may still turn out to be a click.
    EXPECT_TRUE(recorded.drags.empty());
    QTest::mouseMove(&well, QPoint(34, 22));
    QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(34, 22));
    // The loop above left the dialog hidden, so seeing it here would mean the release had counted
    // as a click.
    EXPECT_FALSE(TbColorWell::sharedColorDialog().isVisible());
    ASSERT_EQ(recorded.drags.size(), 1u);
    EXPECT_EQ(recorded.sizes[0], QSize(16, 16));
    EXPECT_EQ(recorded.drags[0]->formats(), QStringList{mime(kTbColorPboardType)});
    // The bytes are red, green, blue and pattern. The length is given because the zero bytes would
    // otherwise end the text after the first one.
    EXPECT_EQ(recorded.drags[0]->data(mime(kTbColorPboardType)), QByteArray("\xff\x00\x00\x00", 4));
}

TEST(TbColorWell, DropsKeepOrClearThePatternAndRefuseBadLengths) {
    TbColorWell well;
    int actions = 0;
    well.setAction([&](TbColorWell&) { ++actions; });
    well.setTbColor(TbColorFromRGB(0, 128, 0, 5));

    // A pattern drop replaces only the pattern, here 5 by 200, and keeps the green.
    EXPECT_TRUE(well.acceptDrop(*bytesAs(kTbPatternPboardType, QByteArray(1, char(200)))));
    EXPECT_EQ(well.getTbColor(), combinePattern(TbColorFromRGB(0, 128, 0, 0), 200));
    // The drawable word is the same colour with its pattern set to 0.
    EXPECT_EQ(drawableColorWord(well.getTbColor()), TbColorFromRGB(0, 128, 0, 0));

    QMimeData colour;
    colour.setColorData(QColor(0, 0, 255));
    EXPECT_TRUE(well.acceptDrop(colour));
    // A platform colour carries no pattern, so the 200 is cleared.
    EXPECT_EQ(well.getTbColor(), TbColorFromRGB(0, 0, 255, 0));

    EXPECT_TRUE(well.acceptDrop(*bytesAs(kTbColorPboardType, QByteArray("\x11\x22\x33\x07", 4))));
    // The first byte is the lowest one of the word: red 0x11, green 0x22, blue 0x33, and the
    // pattern 0x07 on top.
    EXPECT_EQ(well.getTbColor(), 0x07332211u);
    EXPECT_EQ(actions, 3);

    // A packed colour must be exactly four bytes and a pattern exactly one; one byte off in either
    // direction is refused.
    for (const QByteArray& bad : {QByteArray(3, 1), QByteArray(5, 1)})
        EXPECT_FALSE(well.acceptDrop(*bytesAs(kTbColorPboardType, bad))) << bad.size();
    for (const QByteArray& bad : {QByteArray(), QByteArray(2, 1)})
        EXPECT_FALSE(well.acceptDrop(*bytesAs(kTbPatternPboardType, bad))) << bad.size();
    EXPECT_FALSE(well.acceptDrop(*bytesAs("Other", QByteArray(4, 1))));
    // The five refused drops changed neither the colour nor the count of actions.
    EXPECT_EQ(well.getTbColor(), 0x07332211u);
    EXPECT_EQ(actions, 3);

    // A platform colour wins over a packed one offered beside it.
    auto both = bytesAs(kTbColorPboardType, QByteArray("\x01\x02\x03\x00", 4));
    both->setColorData(QColor(255, 255, 0));
    EXPECT_TRUE(well.acceptDrop(*both));
    EXPECT_EQ(well.getTbColor(), TbColorFromRGB(255, 255, 0, 0));
}

TEST(PatternWell, EveryPressDragsItsPatternByte) {
    RecordedDrags recorded;
    PatternWell none(0);
    none.resize(24, 24);
    // A click without any movement already drags here, unlike on the colour well, where it opens
    // the dialog.
    QTest::mouseClick(&none, Qt::LeftButton, {}, QPoint(12, 12));
    ASSERT_EQ(recorded.drags.size(), 1u);
    // Pattern 0 travels as one zero byte. An empty payload would be refused by the colour well.
    EXPECT_EQ(recorded.drags[0]->data(mime(kTbPatternPboardType)), QByteArray(1, '\0'));
    PatternWell dots(17);
    dots.resize(24, 24);
    QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(recorded.drags.size(), 2u);
    TbColorWell well;
    well.setTbColor(TbColorFromRGB(9, 8, 7, 0));
    // The recorded payload goes straight into a colour well, which shows that both sides agree on
    // its form: the colour stays 9, 8, 7 and the pattern becomes 17.
    EXPECT_TRUE(well.acceptDrop(*recorded.drags[1]));
    EXPECT_EQ(well.getTbColor(), TbColorFromRGB(9, 8, 7, 17));
}

TEST(FontWell, DragsRoundTripAndTextStartsCentred) {
    RecordedDrags recorded;
    FontWell well;
    well.resize(100, 24);
    well.setFont({"Times-Roman", 12});
    // In a well 24 high, size 12 starts at (24 - 12) / 2 = 6, while size 30 does not fit and is
    // held at 2.
    EXPECT_DOUBLE_EQ(well.textOrigin().y(), 6);
    well.setFont({"Times-Roman", 30});
    EXPECT_DOUBLE_EQ(well.textOrigin().y(), 2);

    well.setFont({"Courier", 14.5});
    QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&well, QPoint(40, 12));
    QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(40, 12));
    ASSERT_EQ(recorded.drags.size(), 1u);
    EXPECT_EQ(recorded.sizes[0], QSize(16, 16));
    FontWell other;
    // A second well reads the payload back, and the half point in 14.5 has to survive the trip.
    EXPECT_TRUE(other.acceptDrop(*recorded.drags[0]));
    EXPECT_EQ(other.font(), (FontDragRecord{"Courier", 14.5}));
}

TEST(FontWell, RefusesOtherDataAndBadFontsAndDoubleClickOpensThePanel) {
    RecordedDrags recorded;
    FontWell well;
    well.resize(100, 24);
    int actions = 0;
    well.setAction([&](FontWell&) { ++actions; });
    const ByteBuffer good = fontDragData({"Helvetica", 10});
    EXPECT_FALSE(well.acceptDrop(*bytesAs(kTbColorPboardType, QByteArray(4, 0))));
    // A valid record cut three bytes short must be refused, not read past its end.
    EXPECT_FALSE(well.acceptDrop(
        *bytesAs(kTbFontPboardType, QByteArray(reinterpret_cast<const char*>(good.data()), qsizetype(good.size()) - 3))));
    // This record is complete, but a font of size 0 is refused as well.
    const ByteBuffer zero = fontDragData({"Helvetica", 0});
    EXPECT_FALSE(well.acceptDrop(
        *bytesAs(kTbFontPboardType, QByteArray(reinterpret_cast<const char*>(zero.data()), qsizetype(zero.size())))));
    EXPECT_EQ(actions, 0);
    // No font was set on this well, so Helvetica 12 is what it starts with, and the refused drops
    // left it alone.
    EXPECT_EQ(well.font(), (FontDragRecord{"Helvetica", 12}));

    QTest::mouseDClick(&well, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(recorded.drags.empty());
    ASSERT_NE(TbFontPanel::existing(), nullptr);
    EXPECT_TRUE(TbFontPanel::existing()->isVisible());
    // The panel is shared, so it is hidden again for the tests that follow.
    TbFontPanel::existing()->hide();
}

TEST(TbFontPanel, SetSendsChangeFontThenPostsFontChanged) {
    TbFontPanel& panel = TbFontPanel::sharedFontPanel();
    EXPECT_FALSE(panel.isModal());
    std::vector<std::string> events;
    // The route and the observer below append to one list, so its order is the order in which the
    // two were sent.
    setFrontWorkbookCommandRoute([&](const std::string& name, QObject* sender) {
        events.push_back(name + (sender == &panel ? " from panel" : ""));
        return true;
    });
    NotificationObserver observer = NotificationCenter::defaultCenter().observe(
        "VornFontChanged", &panel, [&](const Notification&) { events.push_back("VornFontChanged"); });
    panel.setButton()->click();
    // Cleared before the test ends because the route refers to its locals.
    setFrontWorkbookCommandRoute(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"changeFont: from panel", "VornFontChanged"}));

    // A font given to the sample well must become the panel's sample font too, keeping the two in
    // step.
    panel.sampleWell()->acceptFont({"Helvetica-Bold", 18});
    EXPECT_EQ(panel.sampleFont(), (FontDragRecord{"Helvetica-Bold", 18}));
    EXPECT_EQ(panel.sampleWell()->font(), panel.sampleFont());
}

TEST(Pickers, SixtyPointPickersHitAndToggleAsTheUserClicks) {
    AlignmentButton align;
    align.resize(60, 60);
    int sent = 0;
    align.setAction([&](AlignmentButton&) { ++sent; });
    const VRect& bottomLeft = align.grid().quadrants[0];
    EXPECT_EQ(bottomLeft.x, 0);
    EXPECT_EQ(bottomLeft.y, 41);
    EXPECT_EQ(bottomLeft.width, 19);
    EXPECT_EQ(bottomLeft.height, 19);
    QTest::mouseClick(&align, Qt::LeftButton, {}, QPoint(28, 31));
    EXPECT_EQ(align.tag(), 4);
    // The cells end at x = 57, so this click misses them all. The tag stays 4, but the action is
    // still sent, which makes two.
    QTest::mouseClick(&align, Qt::LeftButton, {}, QPoint(59, 59));
    EXPECT_EQ(align.tag(), 4);
    EXPECT_EQ(sent, 2);
    // Tag 10 is beyond the nine cells: it has no cross hair, and painting has to cope with that.
    align.setTag(10);
    EXPECT_FALSE(align.crossHair());
    align.grab();  // paints without reading past the grid

    BorderButton border;
    border.resize(60, 60);
    QTest::mouseClick(&border, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(border.borderPattern(), kTopEdge | kLeftEdge);
    QTest::mouseClick(&border, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(border.borderPattern(), 0);
    border.setRight(1);
    // Clears the right edge set just before, so only the top one set afterwards remains.
    border.noBorder();
    border.setTop(1);
    EXPECT_EQ(border.borderPattern(), kTopEdge);
    const QImage shown = border.grab().toImage();
    // The top strip is drawn in black at the very edge, and the middle of the button stays white.
    EXPECT_EQ(shown.pixelColor(30, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(30, 30), QColor(Qt::white));
}

}  // namespace vorn
