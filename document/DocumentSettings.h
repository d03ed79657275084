#pragma once

namespace vorn {

// Settings of copying ranges to the pasteboard and of saving, set at launch
// from the user's settings and again by the preferences panel.

// Whether a range copied to the pasteboard also goes out as a picture, as
// plain text, and as tab-separated text; 1 for yes.
extern int copyEPSData;
extern int copyASCIIData;
extern int copyTabularData;
// Whether saving over a file keeps the old one as "name~".
extern int makeBackup;
// Whether Save As names the file with the short extension "v3" in place of
// "Vorn3".
extern int shortSuffix;

}  // namespace vorn
