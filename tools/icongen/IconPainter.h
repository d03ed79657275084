#pragma once
// Drawing primitives of the icon set: every command icon is a 24 by 24
// tile with a thin frame, and on it simple line drawings in one ink colour
// and one accent colour per family, built from these pieces.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace vorn {

inline const QColor kInk(40, 40, 48);
inline const QColor kPaper(252, 252, 250);

class IconPainter {
public:
    IconPainter(QImage& image, QColor accent);

    QPainter& painter() { return painter_; }
    QColor accent() const { return accent_; }

    void tile();
    void page(const QRectF& r, bool lines = false);
    void grid(const QRectF& r, int rows = 3, int cols = 3, int markRow = -1, int markCol = -1);
    void text(const QString& s, const QRectF& r, double size, bool bold = true, bool italic = false,
              QColor colour = kInk, const char* family = "DejaVu Sans");
    void arrow(QPointF from, QPointF to, QColor colour = QColor(), double width = 1.6);
    void line(QPointF a, QPointF b, QColor colour = kInk, double width = 1.2);
    void box(const QRectF& r, QColor fill, QColor edge = kInk, double width = 1.0);
    void cross(const QRectF& r, QColor colour = QColor(200, 30, 30));
    void plus(QPointF centre, double size, QColor colour = QColor(20, 140, 40));
    void minus(QPointF centre, double size, QColor colour = QColor(200, 30, 30));
    void textLines(const QRectF& r, int alignment, int count = 4);
    void window(const QRectF& r);
    void disk(const QRectF& r);
    void folder(const QRectF& r);
    void magnifier(QPointF centre, double radius);
    void cylinder(const QRectF& r);
    void tag(const QRectF& r);
    void printer(const QRectF& r);
    void gear(QPointF centre, double radius);

    // Charts, drawn inside r.
    void barChart(const QRectF& r, bool horizontal, bool stacked, bool threeD = false);
    void areaChart(const QRectF& r, bool threeD = false);
    void lineChart(const QRectF& r);
    void scatterChart(const QRectF& r);
    void pieChart(const QRectF& r);
    void hiLoChart(const QRectF& r, bool closed);
    void pyramidChart(const QRectF& r);
    void ribbonChart(const QRectF& r);

private:
    QPainter painter_;
    QColor accent_;
};

}  // namespace vorn
