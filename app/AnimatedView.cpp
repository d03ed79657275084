/*
 * Shows the frames of an AboutAnimation in a widget. Each timer tick takes one step of the
 * machine, keeps its draws in frame_ and asks for a repaint; painting only reads frame_, so a
 * repaint at another moment shows the same frame and moves nothing. The images are cached per
 * folder and shared by reference, while the machine is given just their sizes.
 */
#include "app/AnimatedView.h"

#include "platform/foundation/Log.h"
#include "platform/kit/ResourceLocator.h"
#include "support/ImageResource.h"

#include <QMouseEvent>
#include <QPainter>

#include <map>

namespace vorn {

namespace {

constexpr int kTickMilliseconds = 10;

struct ImageName {
    const char* file;
    const char* what;
};

// In the order of AboutImage, whose values index the loaded images.
constexpr std::array<ImageName, kAboutImageCount> kImageNames = {{
    {"Background.png", "background"},
    {"Stars.png", "stars"},
    {"Foreground.png", "foreground"},
    {"VornIILogo.png", "product logo"},
    {"VornIINumber.png", "product number"},
    {"Credits.png", "credits"},
}};

std::array<std::optional<AboutSize>, kAboutImageCount> sizesOf(const AboutImages& images) {
    std::array<std::optional<AboutSize>, kAboutImageCount> sizes;
    for (std::size_t i = 0; i < images.size(); ++i)
        if (!images[i].isNull()) sizes[i] = AboutSize{double(images[i].width()), double(images[i].height())};
    return sizes;
}

}  // namespace

const AboutImages& aboutImages(const std::optional<std::filesystem::path>& directory) {
    // Views keep references into this map, so its entries must not be erased; a std::map leaves
    // its elements in place when others are added.
    static std::map<std::filesystem::path, AboutImages> loaded;
    const std::optional<std::filesystem::path> folder = directory ? directory : resourceDirectory();
    // Without any folder the empty path is the key, so that case too is loaded and logged once.
    const std::filesystem::path key = folder.value_or(std::filesystem::path());
    const auto found = loaded.find(key);
    if (found != loaded.end()) return found->second;
    AboutImages& images = loaded[key];
    for (std::size_t i = 0; i < images.size(); ++i) {
        images[i] = loadImageResource(folder, kImageNames[i].file);
        if (images[i].isNull() || images[i].width() == 0 || images[i].height() == 0) {
            images[i] = QImage();
            vornLog("AnimatedView: no %s image; it is left out of the picture", kImageNames[i].what);
        }
    }
    return images;
}

// images is kept by reference and must outlive the view, as the cached ones from aboutImages do.
AnimatedView::AnimatedView(QSize size, const AboutImages& images, QWidget* parent)
    : QWidget(parent), images_(images), machine_({double(size.width()), double(size.height())}, sizesOf(images)) {
    // The machine has taken the size for good, so the widget must keep it.
    setFixedSize(size);
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    frame_ = machine_.stillPicture();
}

AnimatedView::~AnimatedView() { timer_.stop(); }

void AnimatedView::animate() { animateIt(!machine_.isAnimated()); }

void AnimatedView::animateIt(bool run) {
    machine_.animateIt(run);
    if (run) {
        if (!timer_.isActive()) timer_.start();
    } else {
        timer_.stop();
        frame_ = machine_.stillPicture();
    }
    update();
}

void AnimatedView::tick() {
    // The step comes first: the one in phase 5 ends the run and returns the still picture, and the
    // test after it then stops the timer.
    frame_ = machine_.step();
    if (!machine_.isAnimated()) timer_.stop();
    update();
}

void AnimatedView::paintFrame(QPainter& painter) const {
    const double viewHeight = height();
    // A sunk background stops just short of the top; what it no longer
    // covers is night, not whatever the window had there.
    painter.fillRect(rect(), Qt::black);
    for (const AboutDraw& draw : frame_) {
        const QImage& image = images_[static_cast<std::size_t>(draw.image)];
        if (image.isNull()) continue;
        // The picture's coordinates have y up from the lower left; the
        // view's and the image's have it down from the top left.
        QRectF source(0, 0, image.width(), image.height());
        if (draw.part) {
            const auto& [x, y, w, h] = *draw.part;
            source = QRectF(x, image.height() - y - h, w, h);
        }
        const QRectF target(draw.x, viewHeight - draw.y - source.height(), source.width(), source.height());
        // A part may reach past the image (credits not yet rolled in): only
        // what the image holds is drawn, where it belongs.
        const QRectF inside = source.intersected(QRectF(0, 0, image.width(), image.height()));
        if (inside.isEmpty()) continue;
        // Credits 500 high in a view 300 high, at offset 100: the source spans -200 to 100 from
        // the image's top, inside keeps 0 to 100, and the shift by 200 puts that in the view's
        // lowest 100 units.
        const QRectF placed = inside.translated(target.topLeft() - source.topLeft());
        painter.setCompositionMode(draw.copy ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
        painter.drawImage(placed, image, inside);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void AnimatedView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
}

void AnimatedView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Other buttons do nothing, yet their event is accepted too, so that it does not go on to the
    // parent.
    if (event->button() == Qt::LeftButton) animate();
    event->accept();
}

void AnimatedView::hideEvent(QHideEvent* event) {
    // Stopping also restores the still picture, so a view shown again is at rest.
    if (machine_.isAnimated()) animateIt(false);
    QWidget::hideEvent(event);
}

}  // namespace vorn
