#pragma once
// A slider that, besides its ordinary action while it is dragged, tells one
// more receiver once when the mouse is released: the Chart Inspector writes
// its rotations and widths only then.

#include <QSlider>

#include <functional>

namespace vorn {

class CSlider : public QSlider {
public:
    explicit CSlider(QWidget* parent = nullptr);

    // The mouse-up action; none sends nothing.
    void setTheAction(std::function<void(CSlider&)> action) { theAction_ = std::move(action); }
    bool hasTheAction() const { return static_cast<bool>(theAction_); }

    // A slider of widths moves in tenths: its integer positions are the
    // value times the steps per unit (1 unless set).
    void setStepsPerUnit(int steps) { steps_ = steps > 0 ? steps : 1; }
    double doubleValue() const { return static_cast<double>(value()) / steps_; }
    void setDoubleValue(double value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(CSlider&)> theAction_;
    int steps_ = 1;
};

}  // namespace vorn
