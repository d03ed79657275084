#pragma once
// Rewriting formula text when a sheet or a workbook gets a new name. A
// formula names another sheet by its name in double quotes before "!" or
// "::" ("Costs"!A1), and another workbook by its path in square brackets
// before a quoted sheet name ([/home/a.vorn]"Sheet 1"!A1); the names handed
// to the relinking are written the same way.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The sheet name as a formula writes it: in double quotes, with a quote or
// a backslash inside escaped so that it reads back as the same name.
std::string quotedSheetName(std::string_view name);
// Whether a formula can name a sheet of that name: a quoted name longer
// than the compiler can place (a token past character 65535) could be
// written but never compiled, so references to it would be lost.
bool formulasCanNameSheet(std::string_view name);
// The workbook path as a formula writes it: in square brackets.
std::string bracketedBookName(std::string_view path);

// The text with every occurrence of oldName that names a sheet or a
// workbook of a reference replaced by newName: one directly followed by "!"
// or "::", or by a quoted sheet name that is. Text inside string constants
// is left alone. Nothing (no value) when no occurrence qualifies, or when
// an occurrence is followed by a quote that is never closed.
std::optional<std::string> relinkedFormulaText(std::string_view text, std::string_view oldName,
                                               std::string_view newName);

}  // namespace vorn
