/*
 * Paints six pictures with QPainter and writes them as PNG files into one folder. Each picture has
 * its own block, which makes an image, paints it, ends the painter and then saves, so that no
 * painter is still at work on the image being written. The blocks share nothing but the success
 * flag: a picture that cannot be written is reported on stderr and the later ones are still tried.
 */
#include "AboutImages.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <random>

namespace vorn {

namespace {

// The picture is 400 by 260; the backgrounds are twice as high so that they
// can sink and rise through it.
constexpr int kWidth = 400;
constexpr int kHeight = 260;

// The fill is needed because a new QImage holds undefined pixels. What the drawing leaves bare
// stays transparent.
QImage clear(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void stars(QPainter& p, int w, int h, unsigned seed, int count) {
    std::mt19937 random(seed);  // fixed, so the files come out the same each time
    std::uniform_real_distribution<double> x(0, w), y(0, h), size(0.4, 1.6), light(140, 255);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const int l = int(light(random));
        // Blue is lifted by 20 for a cold tint and capped at 255, since QColor takes no more: a
        // light of 200 gives blue 220, one of 240 gives 255.
        p.setBrush(QColor(l, l, std::min(255, l + 20)));
        const double r = size(random);
        p.drawEllipse(QPointF(x(random), y(random)), r, r);
    }
}

bool save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + QStringLiteral("/") + QString::fromLatin1(name);
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

// In each block save stands to the left of && ok, so it runs even after an earlier failure. With
// the operands swapped, one failure would keep the later files from being written.
bool drawAboutImages(const QString& folder) {
    bool ok = true;
    {
        // Night above, dawn below: the still picture shows the lower half.
        QImage image(kWidth, 2 * kHeight, QImage::Format_ARGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, 2 * kHeight);
        sky.setColorAt(0.0, QColor(6, 8, 30));
        sky.setColorAt(0.55, QColor(24, 40, 96));
        sky.setColorAt(1.0, QColor(222, 140, 92));
        // The gradient covers the whole image, so this one needs no clearing first.
        p.fillRect(image.rect(), sky);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The stars fill the upper 320 of the 520 rows. The lower half begins at row 260, so its
        // top 60 rows have stars too and the rest of the dawn stays empty.
        stars(p, kWidth, kHeight + 60, 7, 180);
        p.end();
        ok = save(image, folder, "Background.png") && ok;
    }
    {
        QImage image = clear(kWidth, kHeight);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        stars(p, kWidth, kHeight, 11, 120);
        p.end();
        ok = save(image, folder, "Stars.png") && ok;
    }
    {
        // Hills along the bottom and a thin frame.
        QImage image = clear(kWidth, kHeight);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath hills;
        hills.moveTo(0, kHeight);
        // The outline goes up the left edge, along two curves to the right edge and back down, so
        // the fill reaches the bottom corners.
        hills.lineTo(0, kHeight - 34);
        hills.cubicTo(90, kHeight - 70, 160, kHeight - 20, 240, kHeight - 44);
        hills.cubicTo(310, kHeight - 64, 360, kHeight - 30, kWidth, kHeight - 46);
        hills.lineTo(kWidth, kHeight);
        hills.closeSubpath();
        p.fillPath(hills, QColor(20, 22, 34));
        p.setPen(QPen(QColor(255, 255, 255, 90), 2.0));
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the rectangle, so an inset of 1 puts the frame's outer
        // edge exactly on the picture's border.
        p.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));
        p.end();
        ok = save(image, folder, "Foreground.png") && ok;
    }
    {
        // The logo: a green cell grid with the name, in the lower left.
        QImage image = clear(160, 120);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(170, 230, 180), 1.5));
        p.setBrush(QColor(40, 120, 70, 200));
        p.drawRoundedRect(QRectF(14, 14, 60, 60), 6, 6);
        // Lines at 34 and 54 cut the 60 wide square, which starts at 14, into three cells of 20
        // each way.
        for (int i = 1; i < 3; ++i) {
            p.drawLine(QPointF(14 + i * 20, 14), QPointF(14 + i * 20, 74));
            p.drawLine(QPointF(14, 14 + i * 20), QPointF(74, 14 + i * 20));
        }
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(8, 76, 150, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vorn"));
        p.end();
        ok = save(image, folder, "VornIILogo.png") && ok;
    }
    {
        QImage image = clear(200, 70);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(64);
        font.setItalic(true);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(250, 214, 120));
        p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("II"));
        p.end();
        ok = save(image, folder, "VornIINumber.png") && ok;
    }
    {
        const char* lines[] = {"Vorn", "", "a spreadsheet", "", "Cells and sheets", "Formulas", "Charts",
                               "Macros", "Queries, extracts and scenarios", "Reports", "", "Thanks for using it"};
        // The height has to follow the list: twelve lines, 34 apart from 20, put the last at 394,
        // and its 30 high box ends at 424 of 440. Empty strings draw nothing but still take a
        // step, which makes the gaps.
        QImage image = clear(kWidth, 440);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(20);
        p.setFont(font);
        p.setPen(Qt::white);
        int y = 20;
        for (const char* line : lines) {
            p.drawText(QRect(0, y, kWidth, 30), Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf8(line));
            y += 34;
        }
        p.end();
        ok = save(image, folder, "Credits.png") && ok;
    }
    return ok;
}

}  // namespace vorn
