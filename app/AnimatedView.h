#pragma once
// The picture of the info panel: the still picture at rest, and on a double
// click the animation of AboutAnimation, stepped by a 10 ms timer while it
// runs. A double click during the animation stops it at once. The timer
// stops whenever the view is hidden or goes.
//
// The six images ("Background", "Stars", "Foreground", "VornIILogo",
// "VornIINumber", "Credits") are read once per resource folder and shared by
// every view over it. A missing image (no file, an empty or zero-sized one,
// one that does not decode) is logged once and drawn as nothing.

#include "app/AboutAnimation.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace vorn {

using AboutImages = std::array<QImage, kAboutImageCount>;

// The images of a resource folder (none: the program's own), read on first
// request; a null image for one that is missing.
const AboutImages& aboutImages(const std::optional<std::filesystem::path>& directory = std::nullopt);

class AnimatedView : public QWidget {
public:
    // The view is as large as the picture it shows.
    AnimatedView(QSize size, const AboutImages& images, QWidget* parent = nullptr);
    ~AnimatedView() override;

    bool isAnimated() const { return machine_.isAnimated(); }
    void animate();
    void animateIt(bool run);
    const AboutAnimation& machine() const { return machine_; }
    bool timerIsRunning() const { return timer_.isActive(); }
    // One timer tick: the next step of the animation, then a redisplay.
    void tick();

    // Paints the current frame onto a painter over the view's rectangle.
    void paintFrame(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const AboutImages& images_;
    AboutAnimation machine_;
    std::vector<AboutDraw> frame_;
    QTimer timer_;
};

}  // namespace vorn
