/*
 * Turns a phase number and a table of offsets into a list of images to draw, one list per step.
 * step picks the elements of the present phase and adds them from back to front, since the list is
 * painted in order; stepElement draws an element at its offset, advances the offset and answers
 * whether it is still moving. The answer of one element moves the phase on. Offsets outlive a
 * phase change, so the background's sinking carries on from phase 1 to phase 3.
 */
#include "app/AboutAnimation.h"

namespace vorn {

AboutAnimation::AboutAnimation(AboutSize view, std::array<std::optional<AboutSize>, kAboutImageCount> images)
    : view_(view), images_(images) {}

void AboutAnimation::animateIt(bool run) {
    running_ = run;
    // Stopping leaves the phase and the offsets as they were, so phase still answers 5 after a
    // full run; a start resets them.
    if (run) {
        phase_ = 1;
        offsets_.fill(0.0);
    }
}

void AboutAnimation::add(std::vector<AboutDraw>& draws, AboutImage image, double x, double y) const {
    if (!size(image)) return;
    draws.push_back({image, x, y, std::nullopt, image == AboutImage::Background});
}

std::vector<AboutDraw> AboutAnimation::stillPicture() const {
    std::vector<AboutDraw> draws;
    add(draws, AboutImage::Background, 0, 0);
    add(draws, AboutImage::Foreground, 0, 0);
    add(draws, AboutImage::Number, kNumberX, kNumberY);
    add(draws, AboutImage::Logo, 0, 0);
    return draws;
}

bool AboutAnimation::stepElement(Element element, std::vector<AboutDraw>& draws) {
    double& o = offsets_[element];
    const double W = view_.width;
    const double H = view_.height;
    switch (element) {
    case SinkingBackground: {
        const auto& image = size(AboutImage::Background);
        if (!image) return false;
        draws.push_back({AboutImage::Background, 0, o, std::nullopt, true});
        // The offset runs downward: an image 400 high in a view 300 high stops at -102, the first
        // multiple of 3 that puts its top edge below the view's.
        if (o + image->height < H) return false;
        o -= 3;
        return true;
    }
    case LogoOut: {
        const auto& image = size(AboutImage::Logo);
        if (!image) return false;
        add(draws, AboutImage::Logo, o, 0);
        if (o + image->width < 0) return false;
        o -= 6;
        return true;
    }
    case NumberOut: {
        if (!size(AboutImage::Number)) return false;
        add(draws, AboutImage::Number, kNumberX + o, kNumberY);
        if (o > W) return false;
        o += 6;
        return true;
    }
    case Credits: {
        const auto& image = size(AboutImage::Credits);
        if (!image || o > image->height + 120) return false;
        // The part is a window as large as the view that slides down over the image: at o 0 it
        // lies just above the image and shows nothing, at o 100 its lowest 100 units hold the
        // image's top.
        draws.push_back({AboutImage::Credits, 0, 0, std::array<double, 4>{0, image->height - o, W, H}, false});
        o += 2;
        return true;
    }
    case LogoIn: {
        const auto& image = size(AboutImage::Logo);
        if (!image) return false;
        if (o - image->width > 0) {
            add(draws, AboutImage::Logo, 0, 0);
            return false;
        }
        add(draws, AboutImage::Logo, o - image->width, 0);
        o += 6;
        return true;
    }
    case NumberIn: {
        if (!size(AboutImage::Number)) return false;
        // With W 400 the number comes in from x 400 by 3 a tick; at o 237 it would stand at 163,
        // past its place, so it is put at 165.
        if (W - o < kNumberX) {
            add(draws, AboutImage::Number, kNumberX, kNumberY);
            return false;
        }
        add(draws, AboutImage::Number, W - o, kNumberY);
        o += 3;
        return true;
    }
    case RisingBackground: {
        const auto& image = size(AboutImage::Background);
        if (!image) return false;
        // An image 400 high in a view 300 high begins with its top 300 units, close to where the
        // sinking left it, and ends with its lowest 300 once o passes 100.
        if (o > image->height - H) {
            add(draws, AboutImage::Background, 0, 0);
            return false;
        }
        draws.push_back(
            {AboutImage::Background, 0, 0, std::array<double, 4>{0, image->height - H - o, W, H}, true});
        o += 3;
        return true;
    }
    }
    return false;
}

std::vector<AboutDraw> AboutAnimation::step() {
    std::vector<AboutDraw> draws;
    if (!running_) return stillPicture();
    // Each phase follows one element; the others' answers are not used.
    switch (phase_) {
    case 1:
        stepElement(SinkingBackground, draws);
        add(draws, AboutImage::Foreground, 0, 0);
        stepElement(LogoOut, draws);
        if (!stepElement(NumberOut, draws)) phase_ = 2;
        break;
    case 2: {
        stepElement(SinkingBackground, draws);
        // Stepped before the foreground is added, so the credits roll behind it.
        const bool rolling = stepElement(Credits, draws);
        add(draws, AboutImage::Foreground, 0, 0);
        if (!rolling) phase_ = 3;
        break;
    }
    case 3:
        stepElement(SinkingBackground, draws);
        add(draws, AboutImage::Foreground, 0, 0);
        stepElement(NumberIn, draws);
        if (!stepElement(LogoIn, draws)) phase_ = 4;
        break;
    case 4:
        if (!stepElement(RisingBackground, draws)) phase_ = 5;
        add(draws, AboutImage::Foreground, 0, 0);
        add(draws, AboutImage::Number, kNumberX, kNumberY);
        add(draws, AboutImage::Logo, 0, 0);
        break;
    default:
        animateIt(false);
        return stillPicture();
    }
    return draws;
}

}  // namespace vorn
