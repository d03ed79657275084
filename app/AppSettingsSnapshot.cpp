/*
 * Copies the window layer's snapshot and three application globals into one plain value and writes
 * them back; a global added to take() needs its line in restore() too.
 */
#include "app/AppSettingsSnapshot.h"

#include "app/AppSettings.h"

namespace vorn {

AppSettingsSnapshot AppSettingsSnapshot::take() {
    AppSettingsSnapshot s;
    s.window = WindowSettingsSnapshot::take();
    s.autoExecuteMacros = vorn::autoExecuteMacros;
    s.hideDBPassword = vorn::hideDBPassword;
    s.datesAreStrings = vorn::datesAreStrings;
    return s;
}

void AppSettingsSnapshot::restore() const {
    window.restore();
    vorn::autoExecuteMacros = autoExecuteMacros;
    vorn::hideDBPassword = hideDBPassword;
    vorn::datesAreStrings = datesAreStrings;
}

}  // namespace vorn
