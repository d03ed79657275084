#pragma once
// Finding the program's resources: the folder "Resources" beside the
// executable, else one level up from it (a build tree keeps the program in
// a subfolder), else the source tree the program was built from. String
// tables, images and the default tool bar are looked up there by name.

#include <filesystem>
#include <optional>
#include <string_view>

namespace vorn {

// The resource folder, or none when no candidate exists.
std::optional<std::filesystem::path> resourceDirectory();

// The path of a resource of that name (with its extension) inside the
// resource folder, or none when there is no such file. Names that would
// leave the folder (absolute, or with a ".." part) find nothing.
std::optional<std::filesystem::path> resourcePath(std::string_view name);

// The same inside a given folder, for callers (and tests) that hold their own.
std::optional<std::filesystem::path> resourcePathIn(const std::filesystem::path& directory,
                                                    std::string_view name);

// Tests point the lookup at a folder of their own; an empty path restores
// the ordinary search.
void setResourceDirectoryOverride(const std::filesystem::path& directory);

}  // namespace vorn
