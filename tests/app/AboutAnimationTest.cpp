#include "app/AboutAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

using Sizes = std::array<std::optional<AboutSize>, kAboutImageCount>;

// The picture's own sizes: backgrounds twice as high as the view.
Sizes pictureSizes() {
    return {AboutSize{400, 520}, AboutSize{400, 260}, AboutSize{400, 260}, AboutSize{160, 120}, AboutSize{200, 70},
            AboutSize{400, 440}};
}

const AboutDraw* drawOf(const std::vector<AboutDraw>& draws, AboutImage image) {
    const auto it = std::find_if(draws.begin(), draws.end(), [image](const AboutDraw& d) { return d.image == image; });
    return it == draws.end() ? nullptr : &*it;
}

// Ticks until the phase changes or the animation stops; the ticks it took.
int ticksOfPhase(AboutAnimation& machine, int limit = 10000) {
    const int phase = machine.phase();
    int ticks = 0;
    while (machine.isAnimated() && machine.phase() == phase && ticks < limit) {
        machine.step();
        ++ticks;
    }
    return ticks;
}

TEST(AboutAnimationTest, PhasesFollowEachOtherWithTheirSteps) {
    AboutAnimation machine({400, 260}, pictureSizes());
    machine.animate();
    ASSERT_TRUE(machine.isAnimated());
    EXPECT_EQ(machine.phase(), 1);

    // Phase 1: the number moves out by 6 a tick, logo by -6, background by -3.
    std::vector<AboutDraw> first = machine.step();
    const AboutDraw* number = drawOf(first, AboutImage::Number);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->x, 165.0);
    EXPECT_EQ(number->y, 125.0);
    EXPECT_EQ(machine.offset(AboutAnimation::NumberOut), 6.0);
    EXPECT_EQ(machine.offset(AboutAnimation::LogoOut), -6.0);
    EXPECT_EQ(machine.offset(AboutAnimation::SinkingBackground), -3.0);
    ASSERT_NE(drawOf(first, AboutImage::Background), nullptr);
    EXPECT_TRUE(drawOf(first, AboutImage::Background)->copy);
    EXPECT_FALSE(drawOf(first, AboutImage::Foreground)->copy);
    // It moves while O <= 400: 67 ticks at 6 and the one that finds it gone.
    EXPECT_EQ(ticksOfPhase(machine) + 1, 68);
    EXPECT_EQ(machine.phase(), 2);

    // Phase 2: the credits roll by 2 until they passed h + 120.
    machine.step();
    EXPECT_EQ(machine.offset(AboutAnimation::Credits), 2.0);
    EXPECT_EQ(ticksOfPhase(machine) + 1, 282);
    EXPECT_EQ(machine.phase(), 3);

    // Phase 3: the number comes in by 3, the logo by 6, the logo decides.
    const std::vector<AboutDraw> in = machine.step();
    EXPECT_EQ(drawOf(in, AboutImage::Number)->x, 400.0);
    EXPECT_EQ(drawOf(in, AboutImage::Logo)->x, -160.0);
    EXPECT_EQ(machine.offset(AboutAnimation::NumberIn), 3.0);
    EXPECT_EQ(machine.offset(AboutAnimation::LogoIn), 6.0);
    EXPECT_EQ(ticksOfPhase(machine) + 1, 28);
    EXPECT_EQ(machine.phase(), 4);

    // Phase 4: the background rises by 3 until it is back.
    machine.step();
    EXPECT_EQ(machine.offset(AboutAnimation::RisingBackground), 3.0);
    ticksOfPhase(machine);
    EXPECT_EQ(machine.phase(), 5);
    EXPECT_TRUE(machine.isAnimated());

    // Phase 5 ends on the still picture without a click.
    EXPECT_EQ(machine.step(), machine.stillPicture());
    EXPECT_FALSE(machine.isAnimated());
}

TEST(AboutAnimationTest, StoppingShowsTheStillPictureAndAStartBeginsAgain) {
    AboutAnimation machine({400, 260}, pictureSizes());
    EXPECT_EQ(machine.step(), machine.stillPicture());
    const std::vector<AboutDraw> still = machine.stillPicture();
    ASSERT_EQ(still.size(), 4u);
    EXPECT_EQ(still[0], (AboutDraw{AboutImage::Background, 0, 0, std::nullopt, true}));
    EXPECT_EQ(still[2], (AboutDraw{AboutImage::Number, 165, 125, std::nullopt, false}));

    for (int stopAt : {3, 100, 360, 400}) {  // phases 1, 2, 3 and 4
        machine.animate();
        for (int i = 0; i < stopAt; ++i) machine.step();
        ASSERT_TRUE(machine.isAnimated()) << stopAt;
        machine.animate();
        EXPECT_FALSE(machine.isAnimated()) << stopAt;
        EXPECT_EQ(machine.step(), still) << stopAt;
        machine.animate();
        EXPECT_EQ(machine.phase(), 1) << stopAt;
        for (int e = 0; e < AboutAnimation::kElementCount; ++e)
            EXPECT_EQ(machine.offset(AboutAnimation::Element(e)), 0.0) << stopAt << " " << e;
        machine.animateIt(false);
    }
}

TEST(AboutAnimationTest, ANarrowViewBringsTheNumberToRestAtOnce) {
    AboutAnimation machine({150, 260}, pictureSizes());
    machine.animate();
    while (machine.isAnimated() && machine.phase() < 3) machine.step();
    const std::vector<AboutDraw> in = machine.step();
    EXPECT_EQ(drawOf(in, AboutImage::Number)->x, 165.0);
    EXPECT_EQ(machine.offset(AboutAnimation::NumberIn), 0.0);
}

TEST(AboutAnimationTest, MissingOrSmallImagesEndTheirMovementAtOnce) {
    for (int missing = 0; missing < kAboutImageCount; ++missing) {
        Sizes sizes = pictureSizes();
        sizes[std::size_t(missing)].reset();
        AboutAnimation machine({400, 260}, sizes);
        for (const AboutDraw& d : machine.stillPicture()) EXPECT_NE(int(d.image), missing);
        machine.animate();
        int ticks = 0;
        while (machine.isAnimated() && ticks < 10000) {
            for (const AboutDraw& d : machine.step()) EXPECT_NE(int(d.image), missing);
            ++ticks;
        }
        EXPECT_FALSE(machine.isAnimated()) << missing;
    }
    // A background smaller than the view and credits shorter than it.
    Sizes small = pictureSizes();
    small[0] = AboutSize{100, 100};
    small[5] = AboutSize{400, 40};
    AboutAnimation machine({400, 260}, small);
    machine.animate();
    machine.step();
    EXPECT_EQ(machine.offset(AboutAnimation::SinkingBackground), 0.0);
    while (machine.isAnimated() && machine.phase() < 4) machine.step();
    machine.step();
    EXPECT_EQ(machine.phase(), 5);
    EXPECT_EQ(machine.offset(AboutAnimation::RisingBackground), 0.0);
}

}  // namespace

}  // namespace vorn
