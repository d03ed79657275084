#pragma once
// The settings globals of copying and saving as they stand at one moment,
// with the engine's below them, to put back later.

#include "engine/EngineSettingsSnapshot.h"

namespace vorn {

struct DocumentSettingsSnapshot {
    EngineSettingsSnapshot engine;
    int copyEPSData = 0;
    int copyASCIIData = 0;
    int copyTabularData = 0;
    int makeBackup = 0;
    int shortSuffix = 0;

    static DocumentSettingsSnapshot take();
    void restore() const;
};

}  // namespace vorn
