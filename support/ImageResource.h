#pragma once
// Images among the program's resources. The program's tables name images as
// the old resources did ("edit.copy.tiff"); the files are PNG under the same
// name with ".png" for ".tiff".

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// "edit.copy.tiff" -> "edit.copy.png"; any other name unchanged.
std::string imageResourceName(std::string_view name);

// The image of that name in the folder; a null image when the file is
// missing or is no image.
QImage loadImageResource(const std::optional<std::filesystem::path>& directory, std::string_view name);

}  // namespace vorn
