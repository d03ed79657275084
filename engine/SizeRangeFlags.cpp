#include "engine/Size.h"

#include <algorithm>

namespace vorn {

// Only the runs are visited: a range of whole rows reaches maxCoord, and
// numbers without a run carry no flag to clear.
void Size::clearFlagInRange(int first, int last, std::uint32_t flag) {
    if (first > last) return;
    const auto from = runs_.begin() + indexOfNum(first);
    auto to = from;
    bool any = false;
    for (; to != runs_.end() && to->number <= last; ++to) {
        if (to->flags & flag) any = true;
        to->flags &= ~flag;
    }
    if (!any) return;
    // A run left with the default size and no flag carries nothing.
    const auto kept = std::remove_if(from, to, [](const Run& run) { return run.size == -1 && run.hasNoFlags(); });
    runs_.erase(kept, to);
    changed();
}

}  // namespace vorn
