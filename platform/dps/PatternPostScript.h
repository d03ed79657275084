#pragma once
// The fill patterns as PostScript Level 2 text, and the prolog that defines
// them on a printer: on a Level 2 device the definitions run and define the
// array VornPatterns; on a Level 1 device VornPatterns is an array of zeros
// and setpattern falls back to the plain colour. When VornPatterns already
// exists the prolog defines nothing, so it is safe to send more than once.

#include <string>

namespace vorn {

// One number as short PostScript text ("7.5", "-20", "56.55").
std::string postScriptNumber(double value);

// The definition of pattern n as AVornpattern<n>.
std::string fillPatternDefinition(int number);
// The definitions of patterns first to last, one a line.
std::string fillPatternDefinitions(int first, int last);
// VornPatterns as the array of the 87 patterns, the Pattern colour space over
// DeviceRGB and a larger pattern cache where the device lets us set it.
std::string fillPatternArrayDefinition();

// The text before and after the definitions in the prolog.
std::string patternPrologOpening();
std::string patternPrologClosing();
// Opening, all definitions and the array, closing.
std::string patternProlog();

}  // namespace vorn
