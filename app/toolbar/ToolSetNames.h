#pragma once
// The names of tool sets. A set's name is its tab's title and the name of
// its file in the tool bar folder, so a name must be a plain file name that
// is not one of the folder's own files and not another set's name.

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Why the name cannot be given to the set at index (the other sets keep
// theirs); none when it can. Refused: empty names, names holding "/" or a
// NUL, a leading ".", "index", "lock" and another set's name.
std::optional<std::string> toolSetNameRefusal(const std::string& name, const std::vector<std::string>& names,
                                              int index);

// A usable name for a set whose stored name is refused: "Toolset<n>" with
// the lowest n from 1 that no name in taken has.
std::string repairedToolSetName(const std::vector<std::string>& taken);

}  // namespace vorn
