#pragma once

namespace vorn {

// What Return and Enter do in the sheet (see the settings "WhatReturnDoes"
// and "WhatEnterDoes"): read once at launch and written again by the
// preferences panel, so a changed preference takes effect at once.

class UserDefaults;

extern int whatReturnDoes;
extern int whatEnterDoes;

// Reads both globals from the settings; a missing key reads as 0.
void readMotionSettings(const UserDefaults& defaults);

}  // namespace vorn
