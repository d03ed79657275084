/*
 * Feeds operator sequences through an interpreter into a paint engine, and steers that engine
 * between the given painter and an overlay image. Shapes may still be waiting when a sequence
 * returns, and unsettled_ remembers that. A switch of painter or a wipe of the overlay therefore
 * goes through finishPainting first, so that earlier shapes land where they were meant to. What
 * fails on the paint threads comes out as errors of the context.
 */
#include "platform/dps/PainterContext.h"

#include "platform/dps/PostScriptError.h"

namespace vorn {

PainterContext::PainterContext(QPainter* painter, bool drawsToScreen)
    : painter_(painter),
      screen_(drawsToScreen),
      engine_(std::make_unique<PaintEngine>(painter)),
      interpreter_(std::make_unique<OperatorInterpreter>(*engine_)) {
    engine_->setForPrinting(!drawsToScreen);
}

// The interpreter refers to the engine, so it goes before it; the engine may still point at the
// overlay painter, which goes last.
PainterContext::~PainterContext() {
    finishPainting();
    interpreter_.reset();
    engine_.reset();
    overlayPainter_.reset();
}

void PainterContext::resetPainter(QPainter* painter) {
    finishPainting();
    painter_ = painter;
    engine_ = std::make_unique<PaintEngine>(painter);
    engine_->setForPrinting(!screen_);
    interpreter_ = std::make_unique<OperatorInterpreter>(*engine_);
}

void PainterContext::executeSequence(const BinaryObjectSequence& sequence) {
    // A full buffer's bands go on painting while the next one is read.
    const bool more = moreToCome();
    // The second argument tells the interpreter whether this is the last buffer for now.
    if (!interpreter_->run(sequence, !more)) reportError(interpreter_->lastError());
    unsettled_ = more;
    reportPaintFailures();
}

void PainterContext::reportPaintFailures() {
    for (const std::string& failure : engine_->takePaintFailures()) reportError("painting failed: " + failure);
}

void PainterContext::finishPainting() {
    if (!unsettled_) return;
    unsettled_ = false;
    // A painter ended meanwhile has nothing left to paint on.
    if (engine_->painter() && engine_->painter()->isActive()) engine_->paintWaiting();
    reportPaintFailures();
}

void PainterContext::selectFont(std::string_view name, const std::array<float, 6>& matrix) {
    try {
        engine_->selectFont(name, matrix);
    } catch (const PostScriptError& e) {
        reportError(std::string(e.what()) + " in selectfont");
    }
}

bool PainterContext::takeBoolean(bool& value) { return interpreter_->takeBoolean(value); }

void PainterContext::attachInstanceLayer(QImage* overlay) {
    if (instance_) setInstance(false);
    overlayPainter_.reset();
    overlay_ = overlay;
}

void PainterContext::setInstance(bool on) {
    if (on == instance_) return;
    finishPainting();
    if (on) {
        if (!overlay_) {
            instance_ = true;
            return;
        }
        overlayPainter_ = std::make_unique<QPainter>(overlay_);
        engine_->setPainter(overlayPainter_.get());
    } else {
        // The engine gets its usual painter back before the overlay's painter is destroyed.
        if (overlayPainter_) {
            engine_->setPainter(painter_);
            overlayPainter_.reset();
        }
    }
    instance_ = on;
}

void PainterContext::hideInstance(float x, float y, float width, float height) {
    if (!overlay_) return;
    finishPainting();
    QPainter p(overlay_);
    p.setWorldTransform(painter_->worldTransform());
    // Painting transparent over the old pixels would change nothing; clear mode wipes them.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRectF(x, y, width, height).normalized(), Qt::transparent);
}

void PainterContext::newInstance() {
    finishPainting();
    if (overlay_) overlay_->fill(Qt::transparent);
}

// The holder is the first base, so the painter exists before the context is built and outlives its
// destructor, which may still paint.
ImageContext::ImageContext(QImage* image)
    : ImagePainterHolder(image), PainterContext(ImagePainterHolder::imagePainter.get(), true) {}

}  // namespace vorn
