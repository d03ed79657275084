/*
 * Copies the settings globals into a value and writes them back later.
 */
#include "window/WindowSettingsSnapshot.h"

#include "window/WindowSettings.h"

namespace vorn {

WindowSettingsSnapshot WindowSettingsSnapshot::take() {
    WindowSettingsSnapshot s;
    s.view = ViewSettingsSnapshot::take();
    s.hasTopButtonBar = vorn::hasTopButtonBar;
    return s;
}

void WindowSettingsSnapshot::restore() const {
    view.restore();
    // The unqualified name is the member, which hides the global here.
    vorn::hasTopButtonBar = hasTopButtonBar;
}

}  // namespace vorn
