#pragma once
// The file type Save As requires of a workbook's new name.

#include <string>

namespace vorn {

// "Vorn3", or "v3" while the short-suffix setting is on.
std::string requiredSaveFileType();

// The chosen path, with "." and the type added unless its name already ends
// in that extension (in any letter case).
std::string withRequiredFileType(const std::string& path, const std::string& type);

}  // namespace vorn
