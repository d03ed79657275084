#pragma once
// The 3 by 3 picker of a text position in a cell. A click in a position's
// rectangle chooses it (a click outside every rectangle keeps the choice),
// then the action is sent either way. The chosen position carries the
// cross-hair image; a tag outside 0-8 (the fill alignment gives 10) shows
// none.

#include "panels/PickerGeometry.h"

#include <QAbstractButton>
#include <QImage>

#include <functional>

namespace vorn {

class AlignmentButton : public QAbstractButton {
public:
    explicit AlignmentButton(QWidget* parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int tag);
    // Set up afresh whenever the button's size has changed.
    const AlignmentGrid& grid() const;
    // Where the cross-hair is drawn now; none without one.
    std::optional<VPoint> crossHair() const;

    void setAction(std::function<void(AlignmentButton&)> action) { action_ = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int tag_ = 1;
    mutable AlignmentGrid grid_;
    mutable QSize gridSize_;
    QImage alignImage_;
    std::function<void(AlignmentButton&)> action_;
};

}  // namespace vorn
