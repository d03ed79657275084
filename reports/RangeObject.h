#pragma once
// One print range of a report format: its text (see PrintRangeText.h) and
// how it is sized on the page (0 as is, 1 fit to width, 2 fit to page).

#include <string>

namespace vorn {

struct RangeObject {
    std::string text;
    int rangeSizing = 0;

    const std::string& name() const { return text; }
    void setName(std::string value) { text = std::move(value); }
    int sizing() const { return rangeSizing; }
    // Values outside 0..2 are ignored.
    void setSizing(int value) {
        if (value >= 0 && value <= 2) rangeSizing = value;
    }
    // Every occurrence of from present before the first change is replaced
    // once, also when to holds from.
    void updateName(const std::string& from, const std::string& to);
};

}  // namespace vorn
