/*
 * Reads ".strings" files of the resource folder as a key-to-text map or as a list of strings. Both
 * readers get their path from tablePath and catch std::exception around the parsing, so a damaged
 * file costs the caller that table and does not stop it.
 */
#include "support/ResourceStrings.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kit/ResourceLocator.h"

#include <exception>

namespace vorn {

namespace {

std::optional<std::filesystem::path> tablePath(const std::optional<std::filesystem::path>& directory,
                                               std::string_view name) {
    if (!directory) return std::nullopt;
    return resourcePathIn(*directory, std::string(name) + ".strings");
}

}  // namespace

std::map<std::string, std::string> readStringTable(const std::optional<std::filesystem::path>& directory,
                                                   std::string_view name) {
    const auto path = tablePath(directory, name);
    if (!path) return {};
    try {
        return readStringsFile(*path);
    } catch (const std::exception& error) {
        vornLog("string table not read: %s", error.what());
        return {};
    }
}

std::optional<std::vector<std::string>> readStringArray(const std::optional<std::filesystem::path>& directory,
                                                        std::string_view name) {
    const auto path = tablePath(directory, name);
    if (!path) return std::nullopt;
    try {
        const PropertyListValue value = readPropertyListFile(*path);
        const PropertyListValue::Array* items = value.asArray();
        // An empty array counts as no array, which lets loadDisplayFormats take the built-in list
        // instead of ending up with no formats.
        if (!items || items->empty()) return std::nullopt;
        std::vector<std::string> list;
        list.reserve(items->size());
        for (const PropertyListValue& item : *items) {
            const std::string* text = item.asString();
            // One item that is not a string rejects the whole list. Leaving out item 3 alone would
            // move item 4 into its slot, and patterns and names are paired by slot.
            if (!text) return std::nullopt;
            list.push_back(*text);
        }
        return list;
    } catch (const std::exception& error) {
        vornLog("string table not read: %s", error.what());
        return std::nullopt;
    }
}

}  // namespace vorn
