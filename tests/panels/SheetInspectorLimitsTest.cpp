/*
 * Checks how sizes and counts typed as text become whole numbers within fixed limits. Sizes are
 * multiplied by a unit, rounded and clamped; counts are only clamped.
 */
#include "panels/SheetInspectorLimits.h"

#include "engine/CellAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

namespace {

TEST(SheetInspectorLimits, SizesAreHeldWithinTheirBoundsInWholePoints) {
    struct Case {
        const char* text;
        double unit;
        int height;
        int width;
    };
    // "3" at 72 is 216 points, which fits a width (at most 432) but is cut to 144 as a height.
    // 10.5 rounds up to 11. Text that is no number gives the minimum of 6.
    const Case cases[] = {
        {"0.05", 72.0, 6, 6},     {"3", 72.0, 144, 216},      {"0.25", 72.0, 18, 18},
        {"10.5", 1.0, 11, 11},    {"10.4", 1.0, 10, 10},      {"2.54", 28.35, 72, 72},
        {"20", 28.35, 144, 432},  {"", 72.0, 6, 6},           {"abc", 72.0, 6, 6},
        {"-3", 72.0, 6, 6},       {"nan", 72.0, 6, 6},        {"1e400", 1.0, 144, 432},
        {"-1e400", 1.0, 6, 6},    {" 12", 1.0, 12, 12},       {"inf", 1.0, 144, 432},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.unit));
        EXPECT_EQ(sheetRowHeightPoints(c.text, c.unit), c.height);
        EXPECT_EQ(sheetColumnWidthPoints(c.text, c.unit), c.width);
    }
}

TEST(SheetInspectorLimits, CountsAreHeldBetween32AndTheLastCoordinate) {
    struct Case {
        const char* text;
        int count;
    };
    // 1e400 is too large for a double yet gives the maximum, while "nan" falls to the minimum.
    const Case cases[] = {
        {"10", 32},          {"32", 32},       {"500", 500},       {"2000000000", maxCoord},
        {"", 32},            {"-5", 32},       {"nan", 32},        {"1e400", maxCoord},
        {"abc", 32},         {"1073741823", maxCoord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sheetCount(c.text), c.count);
    }
}

}  // namespace

}  // namespace vorn
