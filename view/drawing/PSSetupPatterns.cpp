/*
 * Sends the fill patterns to the current context as PostScript text, one group of ten per
 * procedure, and nothing when there is no context.
 */
#include "view/drawing/PSProcedures.h"

#include "platform/dps/DrawingContext.h"
#include "platform/dps/FillPatterns.h"
#include "platform/dps/PatternPostScript.h"

#include <algorithm>

namespace vorn {

namespace {

void sendDefinitions(int group) {
    DrawingContext* context = DrawingContext::current();
    if (!context) return;
    // Group 0 covers 1 to 10; group 8 starts at 81 and is cut short at the pattern count.
    const int first = group * 10 + 1;
    const int last = std::min(first + 9, fillPatternCount);
    std::string text = fillPatternDefinitions(first, last);
    // The array goes out only with the group that holds the last pattern, after that group's
    // definitions.
    if (last == fillPatternCount) text += fillPatternArrayDefinition();
    context->writePostScript(text);
}

} // namespace

void PSsetuppattern0() { sendDefinitions(0); }
void PSsetuppattern1() { sendDefinitions(1); }
void PSsetuppattern2() { sendDefinitions(2); }
void PSsetuppattern3() { sendDefinitions(3); }
void PSsetuppattern4() { sendDefinitions(4); }
void PSsetuppattern5() { sendDefinitions(5); }
void PSsetuppattern6() { sendDefinitions(6); }
void PSsetuppattern7() { sendDefinitions(7); }
void PSsetuppattern8() { sendDefinitions(8); }

}  // namespace vorn
