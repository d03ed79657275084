#pragma once
// A store's page settings for printing: scale, paper and the page bounds
// within it, header and footer texts, and the print-title ranges. The bounds
// are page coordinates with y growing upwards, so the top bound is the larger
// one.

#include "engine/CellAddress.h"

#include <optional>
#include <string>

namespace vorn {

// The paper of a new sheet: US Letter, in points.
inline constexpr float kDefaultPaperWidth = 612.0f;
inline constexpr float kDefaultPaperHeight = 792.0f;
inline constexpr float kDefaultPageMargin = 72.0f;

struct PageSetup {
    float printScale = 1.0f;
    float paperX = 0.0f;
    float paperY = 0.0f;
    float paperWidth = kDefaultPaperWidth;
    float paperHeight = kDefaultPaperHeight;
    float leftBound = kDefaultPageMargin;
    float topBound = kDefaultPaperHeight - kDefaultPageMargin;
    float rightBound = kDefaultPaperWidth - kDefaultPageMargin;
    float bottomBound = kDefaultPageMargin;
    std::optional<std::string> topText;     // page header
    std::optional<std::string> bottomText;  // page footer
    int pageFlag = 1;
    // Top and side print titles and the print range, first and last corner.
    CellAddress titleRanges[6] = {CellAddress::none(), CellAddress::none(), CellAddress::none(),
                                  CellAddress::none(), CellAddress::none(), CellAddress::none()};
    int pageWord1 = 10;
    int pageWord2 = -1;

    void init() { *this = PageSetup{}; }
};

}  // namespace vorn
