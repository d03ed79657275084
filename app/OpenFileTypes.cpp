/*
 * Sorts a path by its extension alone, without opening the file, and words the refusal for the
 * kinds that cannot be read. Callers pass the result of openFileTypeOf on to unreadableFileMessage
 * when its kind is unreadable.
 */
#include "app/OpenFileTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace vorn {

namespace {

// With "v3": Save As names a workbook so under the short-suffix setting, and
// the panel must show what the program itself wrote.
constexpr std::array<std::string_view, 8> kPanelExtensions = {"Vorn3", "Vorn3~", "vorn3", "vorn3~",
                                                              "vn3",   "vn3~",   "v3",    "v3~"};

struct Unreadable {
    std::string_view extension;  // lower case
    std::string_view kindName;
};
// Extensions must be in lower case here, since they are compared with a lowered one.
constexpr std::array<Unreadable, 4> kUnreadable = {{
    {"wks", "Lotus 1-2-3 worksheets"},
    {"wk1", "Lotus 1-2-3 worksheets"},
    {"slk", "SYLK files"},
    {"v20", "version 2.0 workbooks"},
}};

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Keeps the letter case: "a/old.SLK" gives "SLK". A path without an extension gives an empty
// string, which openFileTypeOf treats as a workbook.
std::string extensionOf(std::string_view path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    return extension;
}

}  // namespace

OpenFileType openFileTypeOf(std::string_view path) {
    const std::string extension = lowered(extensionOf(path));
    if (extension == "xls") return {OpenFileKind::excel, {}};
    for (const Unreadable& entry : kUnreadable)
        if (extension == entry.extension) return {OpenFileKind::unreadable, std::string(entry.kindName)};
    return {OpenFileKind::workbook, {}};
}

std::span<const std::string_view> openPanelExtensions() { return kPanelExtensions; }

// Needs a type whose kindName is filled, which only the unreadable kinds have. "old.slk" ends in
// "SYLK files (.SLK files)."
std::string unreadableFileMessage(std::string_view path, const OpenFileType& type) {
    std::string extension = extensionOf(path);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "Cannot open " + std::string(path) + ": Vorn does not read " + type.kindName + " (." + extension +
           " files).";
}

}  // namespace vorn
