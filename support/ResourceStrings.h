#pragma once
// String tables among the program's resources: "<name>.strings" files in
// the old strings syntax, read with the property-list reader. A table that
// is missing or damaged reads as none (or empty); a damaged one is logged.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// A strings table ("key" = "value";) of that name; empty when missing or damaged.
std::map<std::string, std::string> readStringTable(const std::optional<std::filesystem::path>& directory,
                                                   std::string_view name);

// A table holding one array of strings; none when missing, damaged, empty,
// or not an array of strings.
std::optional<std::vector<std::string>> readStringArray(const std::optional<std::filesystem::path>& directory,
                                                        std::string_view name);

}  // namespace vorn
