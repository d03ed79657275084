#pragma once
// The settings globals of the sheet and its entry field (the unit of size
// read-outs, what Return, Enter and Escape do) as they stand at one moment,
// with those of copying, saving and the engine below them, to put back
// later.

#include "document/DocumentSettingsSnapshot.h"

#include <string>

namespace vorn {

struct ViewSettingsSnapshot {
    DocumentSettingsSnapshot document;
    std::string unitName;
    double unitToPoint = 0;
    int whatReturnDoes = 0;
    int whatEnterDoes = 0;
    int escToAbandon = 0;

    static ViewSettingsSnapshot take();
    void restore() const;
};

}  // namespace vorn
