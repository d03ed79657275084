#pragma once
// The file panel of delimited text import and export with the two
// delimiter fields beside it: the column delimiter and the row delimiter,
// typed as their escape texts ("\t" and "\n" at start) and kept from one
// use to the next.

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vorn {

struct DelimitedFileChoice {
    std::string path;
    std::string colDelim;
    std::string rowDelim;
};

enum class DelimitedPanelKind { Import, Export };

// The delimiter fields' texts as they were when the panel last closed.
std::string& textColumnDelimiter();
std::string& textRowDelimiter();

// None when cancelled. Tests put their own panel in place; null restores
// the file dialog.
using DelimitedTextPanel = std::function<std::optional<DelimitedFileChoice>(DelimitedPanelKind, QWidget*)>;
void setDelimitedTextPanel(DelimitedTextPanel panel);
std::optional<DelimitedFileChoice> runDelimitedTextPanel(DelimitedPanelKind kind, QWidget* parent);

}  // namespace vorn
