#pragma once

namespace vorn {

// What the Find panel searches for: numbers equal to the text read as a
// number, values (strings holding the text, dates equal to it), the input
// text; and in which order.
struct CellSearch {
    bool downColumns = false;
    bool ignoreCase = true;
    bool input = false;
    bool values = true;
    bool numbers = false;
    bool forward = true;
};

}  // namespace vorn
