/*
 * Copies the settings globals into a struct and back, with the engine's settings going through the
 * nested snapshot.
 */
#include "document/DocumentSettingsSnapshot.h"

#include "document/DocumentSettings.h"

namespace vorn {

DocumentSettingsSnapshot DocumentSettingsSnapshot::take() {
    DocumentSettingsSnapshot s;
    s.engine = EngineSettingsSnapshot::take();
    s.copyEPSData = vorn::copyEPSData;
    s.copyASCIIData = vorn::copyASCIIData;
    s.copyTabularData = vorn::copyTabularData;
    s.makeBackup = vorn::makeBackup;
    s.shortSuffix = vorn::shortSuffix;
    return s;
}

void DocumentSettingsSnapshot::restore() const {
    engine.restore();
    // Inside a member function the bare name is the member, so the global must be named with
    // vorn::.
    vorn::copyEPSData = copyEPSData;
    vorn::copyASCIIData = copyASCIIData;
    vorn::copyTabularData = copyTabularData;
    vorn::makeBackup = makeBackup;
    vorn::shortSuffix = shortSuffix;
}

}  // namespace vorn
