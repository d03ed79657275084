/*
 * Shows part of a document view by moving that child to the negated origin: origin (0, 30) puts it
 * at y -30.
 */
#include "view/ClipView.h"

namespace vorn {

ClipView::ClipView(QWidget* parent) : QWidget(parent) {}

void ClipView::setDocumentView(QWidget* view) {
    document_ = view;
    if (!view) return;
    view->setParent(this);
    view->move(-origin_);
    view->show();
}

void ClipView::scrollToPoint(const QPoint& origin) {
    origin_ = origin;
    if (document_) document_->move(-origin_);
}

}  // namespace vorn
