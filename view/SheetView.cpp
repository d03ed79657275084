// Set-up, state and redisplay of the sheet view.

#include "view/SheetView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

SheetView::SheetView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

SheetView::~SheetView() = default;

void SheetView::paintEvent(QPaintEvent*) {}

void SheetView::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

void SheetView::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }

void SheetView::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }

void SheetView::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }

// Tab is a cell motion, never a move of the keyboard focus.
bool SheetView::focusNextPrevChild(bool) { return false; }
