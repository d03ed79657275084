#include "reports/ui/PaperViewer.h"

#include <QScrollBar>

namespace vorn {

PaperViewer::PaperViewer(QWidget* parent) : QScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackgroundRole(QPalette::Dark);
}

void PaperViewer::addScale(QWidget* control) {
    if (scale_ || !control) return;
    scale_ = control;
    // The scroller gives up the control's width at its right end.
    addScrollBarWidget(control, Qt::AlignRight);
}

}  // namespace vorn
