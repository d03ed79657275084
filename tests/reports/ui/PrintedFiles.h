#pragma once
// Reading back what a print job wrote: the text pdftotext finds on a page
// of a PDF, and the strings a page of a PostScript file shows, read from
// the file itself (every text the program prints is a string literal
// there, so nothing drawn and clipped away can hide from it).

#include <QStringList>

#include <optional>
#include <string>

namespace vorn {

// Output of a tool (or "exit N: " and its errors), nothing when it is not installed.
std::optional<std::string> runTool(const char* tool, const QStringList& arguments);
// The text of page (from 1; 0 for every page) of a PDF file; nothing
// without pdftotext.
std::optional<std::string> pdfText(const std::string& pdf, int page = 0);
// The string literals of page (from 1; 0 for every page) of a PostScript
// file, one a line.
std::string psText(const std::string& ps, int page = 0);

}  // namespace vorn
