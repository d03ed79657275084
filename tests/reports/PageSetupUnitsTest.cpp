// The page setup's units and the margin texts it shows.
#include "reports/PageSetupUnits.h"

#include <gtest/gtest.h>

namespace vorn {

using Texts = std::array<std::string, 4>;

TEST(PageSetupUnitsTest, LetterMarginsInEachUnit) {
    struct Case {
        const char* unit;
        Texts texts;
    };
    const Case cases[] = {
        {"Inches", {"1.00", "7.50", "10.00", "1.00"}},
        {"Centimeters", {"2.54", "19.05", "25.40", "2.54"}},
        {"Pica", {"6.00", "45.00", "60.00", "6.00"}},
        {"Furlongs", {"72.00", "540.00", "720.00", "72.00"}},
    };
    for (const Case& c : cases) EXPECT_EQ(marginTexts(72, 540, 720, 72, pointsPerUnit(c.unit)), c.texts) << c.unit;
}

TEST(PageSetupUnitsTest, AUnitChangeKeepsTheLengthsAndANewPaperPutsTheLinesAnInchIn) {
    const Texts inches{"1.00", "7.50", "10.00", "1.00"};
    EXPECT_EQ(convertMarginTexts(inches, 72, 28.35), (Texts{"2.54", "19.05", "25.40", "2.54"}));
    EXPECT_EQ(paperMarginTexts(8.27, 11.69, 72), (Texts{"1.00", "7.27", "10.69", "1.00"}));
    // A unit of no points is taken as one point.
    EXPECT_EQ(marginTexts(72, 540, 720, 72, 0), (Texts{"72.00", "540.00", "720.00", "72.00"}));
}

}  // namespace vorn
