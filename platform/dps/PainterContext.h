#pragma once
// A context that executes what it receives onto a QPainter: the screen (the
// painter of a view being painted) and images. Sequences run through the
// operator interpreter; PostScript text written directly is not interpreted,
// and the fill patterns are built in. Instance drawing goes to an overlay
// image when one is attached.

#include "platform/dps/DrawingContext.h"
#include "platform/dps/OperatorInterpreter.h"
#include "platform/dps/PaintEngine.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace vorn {

class PainterContext : public DrawingContext {
public:
    // Draws with a painter that stays the caller's.
    PainterContext(QPainter* painter, bool drawsToScreen);
    ~PainterContext() override;

    bool isDrawingToScreen() const override { return screen_; }

    // Instance drawing goes to this image (same coordinates as the view);
    // without one it is dropped.
    void attachInstanceLayer(QImage* overlay);
    void setInstance(bool on) override;
    void hideInstance(float x, float y, float width, float height) override;
    void newInstance() override;

    bool takeBoolean(bool& value) override;
    void finishPainting() override;

    // Whoever takes the engine may paint through it or beside it, so what
    // waits is painted first.
    PaintEngine& engine() {
        finishPainting();
        return *engine_;
    }

protected:
    void executeSequence(const BinaryObjectSequence& sequence) override;
    void selectFont(std::string_view name, const std::array<float, 6>& matrix) override;
    // Lets a derived context start over on a new painter (a new page).
    void resetPainter(QPainter* painter);

private:
    // What the paint threads failed to paint becomes the context's errors.
    void reportPaintFailures();

    QPainter* painter_;
    bool screen_;
    std::unique_ptr<PaintEngine> engine_;
    std::unique_ptr<OperatorInterpreter> interpreter_;
    QImage* overlay_ = nullptr;
    std::unique_ptr<QPainter> overlayPainter_;
    bool instance_ = false;
    // A sequence sent with more to come left shapes waiting or painting.
    bool unsettled_ = false;
};

struct ImagePainterHolder {
    explicit ImagePainterHolder(QImage* image) : imagePainter(std::make_unique<QPainter>(image)) {}
    std::unique_ptr<QPainter> imagePainter;
};

// The screen context of an image: owns the painter on it, which ends when
// the context goes.
class ImageContext : private ImagePainterHolder, public PainterContext {
public:
    explicit ImageContext(QImage* image);
};

}  // namespace vorn
