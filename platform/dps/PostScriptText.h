#pragma once
// Writes a binary object sequence as PostScript text, object by object, for
// the PostScript file writer. Strings are written in ISO Latin-1 (the
// encoding the writer gives its fonts), so each character stays one byte and
// the advances of xyshow still match. A font key given as a string to
// selectfont becomes the name of its Latin-1 copy, listed in fontsUsed so the
// writer can define it first.

#include "platform/dps/BinaryObjectSequence.h"

#include <set>
#include <string>

namespace vorn {

// The name of the Latin-1 copy of a font.
std::string latin1FontName(const std::string& fontName);

// A font name made safe to write as a PostScript name.
std::string postScriptNameText(std::string_view name);

// Appends the sequence's objects to out, broken into lines of moderate
// length. Returns false (out unchanged) when the sequence holds something
// that cannot be written: an operator index we do not know or a name with
// characters PostScript names cannot hold.
bool appendSequenceAsText(const BinaryObjectSequence& sequence, std::string& out, std::set<std::string>& fontsUsed);

}  // namespace vorn
