/*
 * Keeps the two key settings in globals, zero until readMotionSettings copies the stored values
 * in.
 */
#include "view/MotionSettings.h"

#include "platform/foundation/UserDefaults.h"

namespace vorn {

int whatReturnDoes = 0;
int whatEnterDoes = 0;

void readMotionSettings(const UserDefaults& defaults) {
    whatReturnDoes = defaults.intForKey("WhatReturnDoes");
    whatEnterDoes = defaults.intForKey("WhatEnterDoes");
}

}  // namespace vorn
