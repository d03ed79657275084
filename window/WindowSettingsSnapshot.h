#pragma once
// The settings globals of new workbook windows as they stand at one moment,
// with those of the views and the layers below them, to put back later.

#include "view/ViewSettingsSnapshot.h"

namespace vorn {

struct WindowSettingsSnapshot {
    ViewSettingsSnapshot view;
    int hasTopButtonBar = 0;

    static WindowSettingsSnapshot take();
    void restore() const;
};

}  // namespace vorn
