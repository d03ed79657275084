/*
 * Finds the sheet a formula names, trying the nearest source first: this workbook, then the open
 * workbooks through ApplicationServices, and last the book's file through readSheet. Only a name
 * of exactly two parts, book and sheet, gets past the first step.
 */
#include "engine/CellsInterface.h"

#include "engine/ApplicationServices.h"
#include "engine/Sheet.h"

#include <filesystem>
#include <vector>

namespace vorn {

namespace {

// Empty parts are kept: a// gives a and an empty part, and a text without the separator comes back
// as its only part.
std::vector<std::string> splitAtDoubleSlash(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find("//", from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 2;
    }
}

std::string bracketed(const std::string& text) { return "[" + text + "]"; }

std::string bookAndSheet(const std::string& book, const std::string& sheet) {
    return bracketed(book) + "\"" + sheet + "\"";
}

}  // namespace

CellsInterface::~CellsInterface() = default;

std::string standardizedBookPath(const std::string& path) {
    if (path.empty()) return path;
    // Works on the text alone, so the file need not exist: /a/./b/../c/ becomes /a/c. A relative
    // path stays relative.
    std::string text = std::filesystem::path(path).lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

Sheet* CellsInterface::getSheet(const char* text, const char*, const char*, std::optional<std::string>* first,
                                std::optional<std::string>* second) {
    if (first) first->reset();
    if (second) second->reset();
    std::string name = text ? text : "";
    if (name.starts_with("//")) name.erase(0, 2);
    const std::vector<std::string> parts = splitAtDoubleSlash(name);

    if (Sheet* found = sheetWithName(name)) {
        if (parts.size() == 2 && first) {
            const std::string book = standardizedBookPath(parts[0]);
            const std::string foundName = found->name.value_or(std::string());
            // A sheet found under the very name that was written needs no rewriting, and both
            // texts stay empty.
            if (foundName != parts[1]) {
                if (second) *second = bookAndSheet(book, parts[1]);
                *first = bookAndSheet(book, foundName);
            }
        }
        return found;
    }

    if (parts.size() != 2) return nullptr;
    const std::string book = standardizedBookPath(parts[0]);
    // The first text gets the name the book answered with, the second the path as written,
    // standardized. When first is null, second is not filled either.
    const auto giveNames = [&](const std::optional<std::string>& bookName) {
        if (!bookName || !first) return;
        if (second) *second = bracketed(book);
        *first = bracketed(*bookName);
    };

    if (ApplicationServices* app = ApplicationServices::current()) {
        Sheet* sheet = nullptr;
        giveNames(app->getSheet(sheet, parts[1], book));
        if (sheet) return sheet;
    }
    std::optional<std::string> readName;
    Sheet* read = readSheet(parts[1], book, readName);
    giveNames(readName);
    return read;
}

}  // namespace vorn
