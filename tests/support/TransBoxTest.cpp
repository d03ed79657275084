#include "support/TransBox.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace vorn {

namespace {

const QColor kBackground(20, 160, 40);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kDark = qRgb(85, 85, 85);

// A box on a coloured parent, drawn into an image of the parent; pixel
// reads take the box's own y-up coordinates.
struct Drawn {
    QWidget parent;
    TransBox* box;
    QImage image;
    QPoint origin{10, 10};

    explicit Drawn(const QString& title) {
        parent.resize(220, 120);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kBackground);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        box = new TransBox(&parent);
        box->setTitle(title);
        box->setGeometry(QRect(origin, QSize(180, 90)));
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
        image = parent.grab().toImage();
    }
    QRgb at(double x, double y) const {
        const int px = origin.x() + static_cast<int>(x);
        const int py = origin.y() + box->height() - 1 - static_cast<int>(y);
        return image.pixel(px, py);
    }
};

TEST(TransBox, TitleBreaksBothTopLinesBetweenItsEnds) {
    // A title of blanks leaves the gap free of glyphs.
    Drawn d(QStringLiteral("      "));
    const QRectF b = d.box->borderRect();
    const QRectF t = d.box->titleRect();
    ASSERT_FALSE(t.isEmpty());
    const double top = b.y() + b.height();
    for (double x : {t.x() + 1, t.center().x(), t.x() + t.width() - 1}) {
        EXPECT_EQ(d.at(x, top), kBackground.rgb()) << x;
        EXPECT_EQ(d.at(x, top - 1), kBackground.rgb()) << x;
    }
    for (double x : {t.x() - 1, t.x() + t.width() + 1, b.x() + 4, b.x() + b.width() - 4}) {
        EXPECT_EQ(d.at(x, top), kDark) << x;
        EXPECT_EQ(d.at(x, top - 1), kWhite) << x;
    }
}

TEST(TransBox, GroovedEdgesAndNoFill) {
    Drawn d(QStringLiteral("Print Range"));
    const QRectF b = d.box->borderRect();
    const double left = b.x(), bottom = b.y(), right = b.x() + b.width(), top = b.y() + b.height();
    // Left: dark outside, white inside. Right: white outside, dark inside.
    EXPECT_EQ(d.at(left, 40), kDark);
    EXPECT_EQ(d.at(left + 1, 40), kWhite);
    EXPECT_EQ(d.at(right, 40), kWhite);
    EXPECT_EQ(d.at(right - 1, 40), kDark);
    // Bottom: the white line starts one point right of the left edge, the
    // inner dark line two points right of it.
    EXPECT_EQ(d.at(left, bottom), kDark);
    EXPECT_EQ(d.at(left + 1, bottom), kWhite);
    EXPECT_EQ(d.at(left + 1, bottom + 1), kWhite);
    EXPECT_EQ(d.at(left + 2, bottom + 1), kDark);
    EXPECT_EQ(d.at(90, bottom), kWhite);
    EXPECT_EQ(d.at(90, bottom + 1), kDark);
    EXPECT_EQ(d.at(left, top), kDark);
    // Inside the frame the parent shows through.
    EXPECT_EQ(d.at(90, 30), kBackground.rgb());
}

TEST(TransBox, UntitledFrameRunsUnbrokenAndHoldsItsContent) {
    Drawn d{QString()};
    EXPECT_TRUE(d.box->titleRect().isEmpty());
    const QRectF b = d.box->borderRect();
    EXPECT_EQ(b.height(), d.box->height() - 1);
    for (double x = b.x() + 1; x < b.x() + b.width() - 1; x += 7) EXPECT_EQ(d.at(x, b.y() + b.height()), kDark) << x;

    auto* content = new QLabel("inside");
    d.box->setContentView(content);
    EXPECT_EQ(content->parentWidget(), d.box);
    EXPECT_TRUE(d.box->rect().contains(content->geometry()));
    d.box->resize(100, 60);
    EXPECT_TRUE(d.box->rect().contains(content->geometry()));
}

}  // namespace

}  // namespace vorn
