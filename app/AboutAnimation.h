#pragma once
// The about box's animation as a plain machine: the phase, the seven moving
// elements and what each tick draws, without a timer or a window, so that
// it can be stepped tick by tick. Coordinates are the picture's own, with y
// up and the origin at the lower left, as the picture was designed; the
// view turns them into its own in one place (AnimatedView.cpp).
//
// At rest the picture is the still one: background, foreground, product
// number and logo. Running, phase 1 sinks the background and slides logo
// and number out, phase 2 rolls the credits, phase 3 slides number and logo
// back in, phase 4 raises the background, and phase 5 stops. An element
// whose image is missing draws nothing and finishes its movement at once.

#include <array>
#include <optional>
#include <vector>

namespace vorn {

enum class AboutImage { Background, Stars, Foreground, Logo, Number, Credits };
inline constexpr int kAboutImageCount = 6;

struct AboutSize {
    double width = 0.0;
    double height = 0.0;
};

// One image drawn: where its lower-left corner goes, and optionally only a
// part of it (in the image's own y-up coordinates). Backgrounds replace
// what is there; everything else is laid over it.
struct AboutDraw {
    AboutImage image;
    double x = 0.0;
    double y = 0.0;
    std::optional<std::array<double, 4>> part;  // x, y, width, height
    bool copy = false;
    bool operator==(const AboutDraw&) const = default;
};

class AboutAnimation {
public:
    enum Element { SinkingBackground, LogoOut, NumberOut, Credits, LogoIn, NumberIn, RisingBackground };
    static constexpr int kElementCount = 7;
    // The product number's place at rest.
    static constexpr double kNumberX = 165.0;
    static constexpr double kNumberY = 125.0;

    // The view's size and each image's size, none for a missing image.
    AboutAnimation(AboutSize view, std::array<std::optional<AboutSize>, kAboutImageCount> images);

    bool isAnimated() const { return running_; }
    int phase() const { return phase_; }
    double offset(Element element) const { return offsets_[element]; }

    // Starts from phase 1 with every offset 0, or stops at once.
    void animateIt(bool run);
    void animate() { animateIt(!running_); }

    // One tick of the running animation: what it draws, after which the
    // elements have moved. In phase 5 it stops and draws the still picture.
    std::vector<AboutDraw> step();
    std::vector<AboutDraw> stillPicture() const;

private:
    // Draws the element at its offset and moves it; false (drawn once more
    // at its last or rest place) once it has stopped moving.
    bool stepElement(Element element, std::vector<AboutDraw>& draws);
    void add(std::vector<AboutDraw>& draws, AboutImage image, double x, double y) const;
    const std::optional<AboutSize>& size(AboutImage image) const { return images_[static_cast<int>(image)]; }

    AboutSize view_;
    std::array<std::optional<AboutSize>, kAboutImageCount> images_;
    std::array<double, kElementCount> offsets_{};
    int phase_ = 1;
    bool running_ = false;
};

}  // namespace vorn
