/*
 * Swaps one text for another throughout a print range, as a sheet rename needs.
 */
#include "reports/RangeObject.h"

namespace vorn {

void RangeObject::updateName(const std::string& from, const std::string& to) {
    // An empty text is found at every position, so the loop would never end.
    if (from.empty()) return;
    std::string::size_type at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace vorn
