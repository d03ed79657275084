#include "charts/ui/CSlider.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace vorn {

CSlider::CSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void CSlider::setDoubleValue(double v) {
    if (!std::isfinite(v)) return;
    setValue(static_cast<int>(std::lround(std::clamp(v * steps_, double(minimum()), double(maximum())))));
}

void CSlider::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasDown = isSliderDown();
    QSlider::mouseReleaseEvent(event);
    // A release that ends no press of this slider (a click that missed the
    // handle still presses it) sends nothing.
    if (event->button() == Qt::LeftButton && (wasDown || rect().contains(event->position().toPoint())) && theAction_)
        theAction_(*this);
}

}  // namespace vorn
