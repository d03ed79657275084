#pragma once
// The square picker of a cell's edges: a click within 4 points of a side
// toggles that edge (a corner toggles two), then the action is sent. The
// edges that are on are drawn as 2-point strips in the colour source's
// colour, black without one.

#include "panels/PickerGeometry.h"

#include <QAbstractButton>

#include <cstdint>
#include <functional>

namespace vorn {

class TbColorWell;

class BorderButton : public QAbstractButton {
public:
    explicit BorderButton(QWidget* parent = nullptr);

    std::uint8_t borderPattern() const { return pattern_; }
    void setTop(int on) { setBit(kTopEdge, on); }
    void setBottom(int on) { setBit(kBottomEdge, on); }
    void setLeft(int on) { setBit(kLeftEdge, on); }
    void setRight(int on) { setBit(kRightEdge, on); }
    void noBorder();

    void setColourSource(TbColorWell* source) { colourSource_ = source; }
    void setAction(std::function<void(BorderButton&)> action) { action_ = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setBit(std::uint8_t bit, int on) { pattern_ = on ? (pattern_ | bit) : (pattern_ & ~bit); }

    std::uint8_t pattern_ = 0;
    TbColorWell* colourSource_ = nullptr;
    std::function<void(BorderButton&)> action_;
};

}  // namespace vorn
