/*
 * Runs the mouse gestures, the arrow and delete keys, and the text editor laid over a tag. A press
 * picks the gesture, moves advance it and the release completes it, with gesture_, pressPoint_,
 * lastPoint_ and moved_ carrying the state between events in page points. Tags move live during a
 * drag, and their starting frames in dragStart_ make the whole drag one undo step. Margins change
 * only on release. A press first closes an open editor, so edited text reaches its tag before a
 * gesture begins.
 */
#include "reports/ui/TbPaperView.h"

#include "platform/foundation/Environment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace vorn {

void TbPaperView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    finishEditing();
    setFocus(Qt::MouseFocusReason);
    const QPointF p = toPage(event->position());
    pressPoint_ = lastPoint_ = p;
    moved_ = false;
    shiftPress_ = event->modifiers() & Qt::ShiftModifier;
    // Margin lines are tested before tags, so where both lie under the pointer the margin is
    // dragged.
    margin_ = page_.marginAt(p.x(), p.y());
    if (margin_ != PageLayout::Margin::None) {
        gesture_ = Gesture::Margin;
        return;
    }
    pressedTag_ = page_.tagAt(p.x(), p.y());
    if (pressedTag_ == 0) {
        // The rubber band starts from an empty selection.
        gesture_ = Gesture::Band;
        page_.clearSelection();
        update();
        return;
    }
    // Pressing a tag that is already selected keeps the group, so that it can be dragged as one.
    // If no drag follows, the release narrows the selection to this tag unless Shift was held.
    if (!page_.isSelected(pressedTag_) && !shiftPress_) page_.clearSelection();
    page_.addToSelection(pressedTag_);
    const PageTag* item = page_.tagWithId(pressedTag_);
    const TagFrame f = frameOf(item->tag);
    // The point is given relative to the frame's upper-left corner, with y downward: a press at
    // (105, 715) on a frame with x 100 and maxY 720 gives (5, 5).
    zone_ = tagZone(f, p.x() - f.x, f.maxY() - p.y(), item->tag.isImage());
    // The frames the whole drag can go back to, taken before anything moves.
    dragStart_.clear();
    for (int id : page_.selection())
        if (const PageTag* selected = page_.tagWithId(id)) dragStart_.push_back({id, frameOf(selected->tag)});
    gesture_ = Gesture::TagPress;
    update();
}

void TbPaperView::mouseMoveEvent(QMouseEvent* event) {
    if (gesture_ == Gesture::None) return;
    const QPointF q = toPage(event->position());
    switch (gesture_) {
    case Gesture::Margin:
    case Gesture::Band:
        moved_ = true;
        lastPoint_ = q;
        if (gesture_ == Gesture::Band) {
            // The corners are sorted because the pointer may be on any side of the press point,
            // and a frame needs its lower-left corner and positive sizes.
            const TagFrame band{static_cast<float>(std::min(pressPoint_.x(), q.x())),
                                static_cast<float>(std::min(pressPoint_.y(), q.y())),
                                static_cast<float>(std::abs(q.x() - pressPoint_.x())),
                                static_cast<float>(std::abs(q.y() - pressPoint_.y()))};
            bandSelect(band);
        }
        update();
        break;
    case Gesture::TagPress:
    case Gesture::TagDrag: {
        // There is no minimum distance: the first move event makes the press a drag, and the
        // release then keeps the group selected.
        gesture_ = Gesture::TagDrag;
        moved_ = true;
        PageTag* item = page_.tagWithId(pressedTag_);
        if (!item) break;
        const TagFrame old = frameOf(item->tag);
        const std::optional<TagFrame> next = zoneStep(old, zone_, static_cast<float>(q.x() - lastPoint_.x()),
                                                      static_cast<float>(q.y() - lastPoint_.y()));
        // A refused resize step keeps measuring from the last accepted point.
        if (!next) break;
        lastPoint_ = q;
        page_.setTagFrame(pressedTag_, *next);
        QRectF damaged = toView(old).united(toView(*next));
        // Zone 8 moves the tag and takes the rest of the selection along; in other zones only the
        // pressed tag changes. The old and new frames of each moved tag are repainted, or traces
        // would stay behind.
        if (zone_ == 8)
            for (const PageLayout::Moved& m : page_.moveSelected(pressedTag_, old, *next)) {
                damaged = damaged.united(toView(m.before));
                if (const PageTag* other = page_.tagWithId(m.id)) damaged = damaged.united(toView(frameOf(other->tag)));
            }
        // The allowance of ten pixels takes in the outline and the knobs, which reach beyond the
        // frame.
        update(damaged.adjusted(-10, -10, 10, 10).toAlignedRect());
        break;
    }
    case Gesture::None: break;
    }
}

void TbPaperView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || gesture_ == Gesture::None) return;
    const Gesture ended = gesture_;
    // Reset before the work below, so that an owner called through changed() finds no gesture
    // under way.
    gesture_ = Gesture::None;
    switch (ended) {
    case Gesture::Margin:
        // A click on a margin line without movement leaves the margin alone.
        if (moved_) {
            page_.moveMargin(margin_, lastPoint_.x(), lastPoint_.y());
            changed();
        }
        break;
    case Gesture::TagPress:
        // A plain click leaves this tag alone selected.
        if (!shiftPress_) {
            page_.clearSelection();
            page_.addToSelection(pressedTag_);
        }
        break;
    case Gesture::TagDrag: {
        // Only tags whose frame differs from the start are kept, so a drag that ends where it
        // began adds no undo step and reports no change.
        std::vector<PageLayout::Moved> before;
        for (const PageLayout::Moved& m : dragStart_)
            if (const PageTag* item = page_.tagWithId(m.id))
                if (frameOf(item->tag) != m.before) before.push_back(m);
        recordFrames(before);
        if (!before.empty()) changed();
        break;
    }
    case Gesture::Band:
    case Gesture::None: break;
    }
    dragStart_.clear();
    update();
}

// Runs at each move with the whole band, so tags are also deselected when the band shrinks away
// from them.
void TbPaperView::bandSelect(const TagFrame& band) {
    for (const PageTag& item : page_.tags()) {
        const bool touches = frameOf(item.tag).intersects(band);
        if (touches && !page_.isSelected(item.id)) page_.addToSelection(item.id);
        else if (!touches && page_.isSelected(item.id)) page_.removeFromSelection(item.id);
    }
}

void TbPaperView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF p = toPage(event->position());
    const int id = page_.tagAt(p.x(), p.y());
    const PageTag* item = id ? page_.tagWithId(id) : nullptr;
    if (item && item->tag.type == kTagText && page_.marginAt(p.x(), p.y()) == PageLayout::Margin::None) {
        // The release that follows the double click then finds no gesture and does nothing.
        gesture_ = Gesture::None;
        startEditing(id);
        return;
    }
    // Elsewhere the second click counts as an ordinary press, so quick clicks can still select or
    // start a drag.
    mousePressEvent(event);
}

void TbPaperView::startEditing(int id) {
    const PageTag* item = page_.tagWithId(id);
    if (!item) return;
    finishEditing();
    editedTag_ = id;
    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("TagEditor"));
    editor_->setText(QString::fromStdString(item->tag.text));
    editor_->setGeometry(toView(frameOf(item->tag)).toAlignedRect());
    editor_->selectAll();
    editor_->show();
    editor_->setFocus();
    // Qt emits this on Return and on loss of focus, so clicking elsewhere keeps the text.
    connect(editor_, &QLineEdit::editingFinished, this, [this] { finishEditing(); });
}

void TbPaperView::finishEditing() {
    if (!editor_) return;
    QLineEdit* editor = editor_;
    // Cleared before anything else, because hiding the editor takes its focus and can emit
    // editingFinished again; the nested call then returns at once.
    editor_ = nullptr;
    if (PageTag* item = page_.tagWithId(editedTag_)) {
        const std::string text = editor->text().toStdString();
        if (text != item->tag.text) {
            item->tag.text = text;
            changed();
        }
    }
    editedTag_ = 0;
    editor->hide();
    // Deletion waits for the event loop, since this may be running inside a signal of the editor
    // itself.
    editor->deleteLater();
    update();
}

void TbPaperView::keyPressEvent(QKeyEvent* event) {
    float dx = 0;
    float dy = 0;
    switch (event->key()) {
    // Steps are one page point whatever the zoom, and up is positive because page y grows upward.
    case Qt::Key_Up: dy = 1; break;
    case Qt::Key_Down: dy = -1; break;
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        clear();
        return;
    default:
        if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy) ||
            event->matches(QKeySequence::Paste)) {
            // Tags have no clipboard.
            Environment::shared().beep();
            return;
        }
        update();
        return;
    }
    const std::vector<PageLayout::Moved> moved = page_.nudgeSelected(dx, dy);
    // nudgeSelected has already moved the tags; what it returns holds their earlier frames, which
    // is what the undo step needs. An empty selection records and reports nothing.
    recordFrames(moved);
    if (!moved.empty()) changed();
    update();
}

}  // namespace vorn
