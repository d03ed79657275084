#pragma once
// The paint handler of a view that draws itself through the dps layer: a
// screen context on the widget's painter, clipped to what needs painting,
// current while the view draws the dirty rectangle.

#include "engine/Geometry.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/PainterContext.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace vorn {

template <class Draw>
void paintDirtyRectThroughDps(QWidget& widget, const QPaintEvent& event, Draw&& draw) {
    QPainter painter(&widget);
    painter.setClipRegion(event.region());
    PainterContext context(&painter, true);
    CurrentContextScope scope(&context);
    const QRect r = event.rect();
    draw(VRect{double(r.x()), double(r.y()), double(r.width()), double(r.height())});
}

}  // namespace vorn
