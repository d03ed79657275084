#pragma once
// Every settings global that launch reads from the settings, as they stand
// at one moment, to put back later: those the preferences panel alone reads
// and, through the window's snapshot, those of every layer below.

#include "window/WindowSettingsSnapshot.h"

namespace vorn {

struct AppSettingsSnapshot {
    WindowSettingsSnapshot window;
    int autoExecuteMacros = 0;
    int hideDBPassword = 0;
    int datesAreStrings = 0;

    static AppSettingsSnapshot take();
    void restore() const;
};

}  // namespace vorn
