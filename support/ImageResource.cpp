/*
 * Turns an image name into a file of the resource folder and decodes it, with a null image as the
 * answer when any step fails.
 */
#include "support/ImageResource.h"

#include "platform/kit/ResourceLocator.h"

#include <QString>

namespace vorn {

std::string imageResourceName(std::string_view name) {
    constexpr std::string_view tiff = ".tiff";
    std::string result(name);
    // "edit.copy.tiff" has 14 characters, so its last 5 are replaced from position 9; a bare
    // ".tiff" stays as it is.
    if (result.size() > tiff.size() && result.compare(result.size() - tiff.size(), tiff.size(), tiff) == 0)
        result.replace(result.size() - tiff.size(), tiff.size(), ".png");
    return result;
}

QImage loadImageResource(const std::optional<std::filesystem::path>& directory, std::string_view name) {
    if (!directory) return {};
    const auto path = resourcePathIn(*directory, imageResourceName(name));
    if (!path) return {};
    QImage image;
    if (!image.load(QString::fromStdString(path->string()))) return {};
    return image;
}

}  // namespace vorn
