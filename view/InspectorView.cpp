/*
 * Draws a row of tabs along the bottom edge under one content panel, and passes clicks and renames
 * on to an MgrObject. The tabs share one width, from which drawing, hit testing and the number
 * shown are all derived. Tab and content rectangles have y upward, so they are flipped against the
 * widget's height wherever Qt geometry is involved. A click selects a tab and then tells the
 * manager; a double click also opens a text field over the tab, and endEditing checks the new name
 * before storing and reporting it.
 */
#include "view/InspectorView.h"

#include "platform/dps/PainterContext.h"
#include "platform/kit/AlertPanel.h"
#include "view/MgrObject.h"
#include "view/drawing/PSProcedures.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace vorn {

namespace {

constexpr float kTitleMargin = 18.0f;

// The hit rectangle of shown tab i reaches below the view and above the tab.
QRectF hitRectOf(int i, float tabWidth) { return QRectF(i * tabWidth, -10.0, tabWidth, 45.0); }

float clampedComponent(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

InspectorView::InspectorView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setBaseColor(QApplication::palette().color(QPalette::Button));
    titleField_ = new QLineEdit(this);
    titleField_->setGeometry(0, 0, 20, 100);
    titleField_->hide();
    // Qt emits this for Return and for loss of focus alike, so leaving the field commits the name;
    // only Escape, caught by the event filter, discards it.
    connect(titleField_, &QLineEdit::editingFinished, this, [this] { endEditing(); });
    titleField_->installEventFilter(this);
    layoutContent();
}

InspectorView::~InspectorView() = default;

float InspectorView::titleWidth(const std::string& title) {
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return static_cast<float>(QFontMetricsF(font).horizontalAdvance(QString::fromStdString(title)));
}

void InspectorView::widenFor(const std::string& title) {
    // The shared width only grows: a title 60 wide makes every tab at least 78, and a shorter name
    // later does not narrow them again.
    tabWidth_ = std::max(tabWidth_, titleWidth(title) + kTitleMargin);
}

void InspectorView::addTab(const std::string& title, int orientation, MgrObject* mgr, int index) {
    const bool hadTabs = hasTabs_;
    hasTabs_ = true;
    // The manager belongs to the whole view, so the one passed last serves the earlier tabs too.
    aMgr_ = mgr;
    widenFor(title);
    auto tab = std::make_unique<TabObject>();
    tab->setName(title);
    tab->setOrientation(orientation);
    // applyTone colours only the tabs that already exist, so a new one takes the current colour
    // here.
    tab->setColour(r_, g_, b_);
    // A negative index inserts at the front and one past the end appends.
    index = std::clamp(index, 0, tabCount());
    tabArray_.insert(tabArray_.begin() + index, std::move(tab));
    // The first tab changes the content margins, so the content view has to be laid out again.
    if (!hadTabs) layoutContent();
    selectTabAt(index);
}

void InspectorView::deleteTabAt(int index) {
    if (index < 0 || index >= tabCount()) return;
    tabArray_.erase(tabArray_.begin() + index);
    update();
}

void InspectorView::deleteAllTabs() {
    tabArray_.clear();
    update();
}

void InspectorView::selectTabAt(int index) {
    if (index < 0 || index >= tabCount()) return;
    // Every tab, not only the one at lastTab: an insertion before the
    // selected tab has moved it.
    for (auto& tab : tabArray_) tab->setSelected(false);
    tabArray_[static_cast<std::size_t>(index)]->setSelected(true);
    lastTab_ = index;
    update();
}

// Returns null for an index outside the tabs, so check the result before reading the name.
const std::string* InspectorView::nameAtLocation(int index) const {
    if (index < 0 || index >= tabCount()) return nullptr;
    return &tabArray_[static_cast<std::size_t>(index)]->name();
}

void InspectorView::setName(const std::string& name, int location) {
    if (location < 0 || location >= tabCount()) return;
    tabArray_[static_cast<std::size_t>(location)]->setName(name);
    widenFor(name);
    update();
}

void InspectorView::setBaseColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    baseR_ = static_cast<float>(rgb.redF());
    baseG_ = static_cast<float>(rgb.greenF());
    baseB_ = static_cast<float>(rgb.blueF());
    applyTone();
}

void InspectorView::setSheetGray(int tone) {
    sheetGray_ = tone;
    applyTone();
}

// Starts from the base colour each time, so repeated tone changes do not add up. A base component
// of 0.8 becomes 0.4 under tone 1 and 0.88 under tone 3; 0.95 under tone 3 would pass 1 and is
// clamped.
void InspectorView::applyTone() {
    const float factor = sheetGray_ == 1 ? 0.5f : sheetGray_ == 3 ? 1.1f : 1.0f;
    r_ = clampedComponent(baseR_ * factor);
    g_ = clampedComponent(baseG_ * factor);
    b_ = clampedComponent(baseB_ * factor);
    for (auto& tab : tabArray_) tab->setColour(r_, g_, b_);
    update();
}

QColor InspectorView::color() const { return QColor::fromRgbF(r_, g_, b_, 1.0f); }

InspectorView* InspectorView::setBkgGray(int tone) {
    bkgGray_ = tone;
    update();
    return this;
}

InspectorView* InspectorView::setHasTabs(bool on) {
    hasTabs_ = on;
    layoutContent();
    update();
    return this;
}

InspectorView* InspectorView::setOrient(int side) {
    orientation_ = side;
    update();
    return this;
}

void InspectorView::setContentView(QWidget* view) {
    // The former view is only hidden; it remains a child of this one.
    if (contentView_ && contentView_ != view) contentView_->hide();
    contentView_ = view;
    if (view) {
        if (view->parentWidget() != this) view->setParent(this);
        const QRect frame = view->geometry();
        // Takes over the view's present frame, flipped: in a view 300 high, a frame at y 10 with
        // height 265 gets y 25. The next layoutContent replaces it.
        contentRect_ = QRectF(frame.x(), height() - frame.y() - frame.height(), frame.width(), frame.height());
        view->show();
        // A newly parented child lies on top of its siblings, so the rename field is raised above
        // it.
        titleField_->raise();
    }
    update();
}

QRect InspectorView::contentFrame() const {
    return QRectF(contentRect_.x(), height() - contentRect_.y() - contentRect_.height(), contentRect_.width(),
                  contentRect_.height())
        .toRect();
}

void InspectorView::layoutContent() {
    const double w = width();
    const double h = height();
    // With tabs, 25 points stay free at the bottom for them and 10 at the top; without tabs the
    // margin is 5 all round.
    contentRect_ = hasTabs_ ? QRectF(5, 25, w - 10, h - 35) : QRectF(5, 5, w - 10, h - 10);
    if (contentView_) contentView_->setGeometry(contentFrame());
}

void InspectorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

int InspectorView::shownTabCount() const {
    // Whole tabs only: a width of 250 with tabs 80 wide shows 3. The lower limit of 1 prevents a
    // division by zero. Tabs beyond this count are neither drawn nor clickable.
    const int across = static_cast<int>(width()) / std::max(1, static_cast<int>(tabWidth_));
    return std::min(across, tabCount());
}

void InspectorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Puts the origin at the bottom left with y upward, as the tab rectangles and the frame
    // expect.
    painter.translate(0, height());
    painter.scale(1, -1);
    PainterContext context(&painter, true);
    context.setFocusFlipped(false);
    CurrentContextScope scope(&context);

    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    const int shown = hasTabs_ ? shownTabCount() : 0;
    if (shown > 0) tabArray_.front()->setFirst(true);
    for (int i = 0; i < shown; ++i) {
        TabObject& tab = *tabArray_[static_cast<std::size_t>(i)];
        // Set for the selected tab too, since its drawing after the loop relies on this rectangle.
        tab.setRect(QRectF(i * tabWidth_ + 1.0, 5.0, tabWidth_, 25.0));
        if (i != lastTab_) tab.drawSelf();
    }
    if (hasTabs_) {
        PSWDrawTabSheet(w - 2, h - 20, 1, 20, w, r_, g_, b_, 1, 0, 1, orientation_, sheetGray_, bkgGray_);
    } else {
        PSWDrawTabSheet(w - 2, h - 2, 1, 1, w, r_, g_, b_, 1, 0, 0, orientation_, sheetGray_, bkgGray_);
    }
    // The selected tab goes over the frame, so that it joins the panel.
    if (lastTab_ >= 0 && lastTab_ < shown) tabArray_[static_cast<std::size_t>(lastTab_)]->drawSelf();
}

void InspectorView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    click(event->position(), 1);
}

void InspectorView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    click(event->position(), 2);
}

void InspectorView::click(const QPointF& widgetPoint, int clickCount) {
    // endEditing stores the name at lastTab_, so clicks must not change the selection while a
    // rename is open.
    if (isEditing_) return;
    const QPointF point(widgetPoint.x(), height() - widgetPoint.y());
    const int shown = hasTabs_ ? shownTabCount() : 0;
    for (int i = 0; i < shown; ++i) {
        const QRectF hit = hitRectOf(i, tabWidth_);
        // The rectangles include their edges, so with tabs 80 wide x 80 lies in both of the first
        // two; the return below gives it to the left one.
        if (!hit.contains(point)) continue;
        selectTabAt(i);
        if (aMgr_) aMgr_->selectSheet(i);
        // The manager may have changed the tabs meanwhile.
        if (clickCount == 2 && i < tabCount()) editTab(i, hit);
        return;
    }
}

void InspectorView::editTab(int index, const QRectF& rect) {
    if (index < 0 || index >= tabCount()) return;
    // Set before the field is shown, because endEditing ignores the field's signal without it.
    isEditing_ = true;
    // For tab 1 with width 80 the hit rectangle starts at (80, -10), so the field gets x 86, y 4
    // and width 64; in a view 300 high that is y 281 in widget coordinates.
    const QRectF field(rect.x() + 6.0, rect.y() + 14.0, rect.width() - 16.0, 15.0);
    titleField_->setGeometry(QRectF(field.x(), height() - field.y() - field.height(), field.width(),
                                    field.height())
                                 .toRect());
    titleField_->setText(QString::fromStdString(tabArray_[static_cast<std::size_t>(index)]->name()));
    titleField_->selectAll();
    titleField_->show();
    titleField_->raise();
    titleField_->setFocus();
}

bool InspectorView::eventFilter(QObject* watched, QEvent* event) {
    // Escape gives up the rename and keeps the tab's name.
    if (watched == titleField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isEditing_) {
        // Cleared before hiding: the field loses focus when hidden, and the signal this can raise
        // must find no edit to commit.
        isEditing_ = false;
        titleField_->hide();
        update();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Ends a rename in one of two ways: a refused name leaves the field open with its text selected,
// an accepted one closes it and goes to the tab and the manager. Each way out past the guard
// resets endingEdit_; otherwise later attempts would be ignored.
void InspectorView::endEditing() {
    // The alert takes the focus from the field, which ends the edit again.
    if (!isEditing_ || endingEdit_) return;
    endingEdit_ = true;
    const std::string text = titleField_->text().toStdString();
    for (int i = 0; i < tabCount(); ++i) {
        // The renamed tab itself is skipped, so an unchanged name passes. The comparison is exact,
        // so "Sum" and "sum" count as different.
        if (i != lastTab_ && tabArray_[static_cast<std::size_t>(i)]->name() == text) {
            runAlert("Invalid Name", "Tab's must have unique names");
            titleField_->setFocus();
            titleField_->selectAll();
            endingEdit_ = false;
            return;
        }
    }
    if (aMgr_) {
        // An empty string means the manager accepts the name; other text is shown as the reason.
        if (const std::string refusal = aMgr_->nameRefusal(lastTab_, text); !refusal.empty()) {
            runAlert("Invalid Name", refusal);
            titleField_->setFocus();
            titleField_->selectAll();
            endingEdit_ = false;
            return;
        }
    }
    isEditing_ = false;
    titleField_->hide();
    endingEdit_ = false;
    // The tabs can have changed while the field was open, so the index is checked again before it
    // is used.
    if (lastTab_ < 0 || lastTab_ >= tabCount()) return;
    tabArray_[static_cast<std::size_t>(lastTab_)]->setName(text);
    widenFor(text);
    // Paints at once instead of waiting for the event loop, so the new name is on screen before
    // the manager acts on it.
    repaint();
    if (aMgr_) aMgr_->nameChangedAt(lastTab_, text);
}

}  // namespace vorn
