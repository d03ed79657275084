#pragma once

namespace vorn {

// Settings of new workbook windows, set at launch from the user's settings
// and again by the preferences panel.

// Whether a new window shows its button bar; 1 for yes.
extern int hasTopButtonBar;

}  // namespace vorn
