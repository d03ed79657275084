/*
 * Picks the required extension from a setting and appends it to paths that lack it.
 */
#include "window/SaveFileType.h"

#include "document/DocumentSettings.h"

#include <algorithm>
#include <cctype>

namespace vorn {

std::string requiredSaveFileType() { return shortSuffix ? "v3" : "Vorn3"; }

std::string withRequiredFileType(const std::string& path, const std::string& type) {
    // Only the last path component is examined, so the dot in "/a.v3/b" does not count as an
    // extension.
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A leading dot starts a hidden name, not an extension: ".v3" becomes ".v3.v3".
    if (dot != std::string::npos && dot > 0) {
        const std::string extension = name.substr(dot + 1);
        const bool same = std::equal(extension.begin(), extension.end(), type.begin(), type.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (same) return path;
    }
    return path + "." + type;
}

}  // namespace vorn
