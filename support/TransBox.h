#pragma once
// A titled box that draws an etched frame broken by its title and never
// fills its background. Coordinates of its border and title rectangles are
// the box's own with y growing upwards from its bottom edge, as the frame
// drawing is worked out in them; a content widget sits inside the frame.

#include <QRectF>
#include <QString>
#include <QWidget>

namespace vorn {

class TransBox : public QWidget {
public:
    enum class TitlePosition { NoTitle, AtTop };

    explicit TransBox(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    void setTitlePosition(TitlePosition position);
    TitlePosition titlePosition() const { return titlePosition_; }

    // The widget shown inside the frame; the box keeps it sized to its
    // content area. Replaces (and deletes) the previous one.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return contentView_; }

    // Frame and title rectangles (x, y from the bottom-left, y upwards).
    QRectF borderRect() const;
    QRectF titleRect() const;  // empty without a title

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF toDevice(double x, double y) const;
    void placeContent();

    QString title_;
    TitlePosition titlePosition_ = TitlePosition::AtTop;
    QWidget* contentView_ = nullptr;
};

}  // namespace vorn
