// Arbitrary bytes through the property-list and strings-file readers: each
// gives a value or a PropertyListError at a real position, and every text
// it gives back is UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Utf8.h"

using namespace vorn;

namespace {

// Walks the value tree depth first and stops at the first bad text, dictionary keys included. A
// value that is neither text, array nor dictionary passes.
bool allTextIsUtf8(const PropertyListValue& value, int depth) {
    // The root is depth 0, so with a limit of 3 depths 0 to 4 would pass and 5 would fail. Nesting
    // that is too deep thus aborts the run just as bad text does.
    if (depth > static_cast<int>(kPropertyListMaxDepth) + 1) return false;
    if (const auto* text = value.asString()) return utf8IsValid(*text);
    if (const auto* items = value.asArray()) {
        for (const auto& item : *items)
            if (!allTextIsUtf8(item, depth + 1)) return false;
    }
    if (const auto* entries = value.asDictionary()) {
        for (const auto& [key, item] : *entries)
            if (!utf8IsValid(key) || !allTextIsUtf8(item, depth + 1)) return false;
    }
    return true;
}

void checkPosition(const PropertyListError& error) {
    // Lines and columns count from 1, so a 0 in either means the error carries no real position.
    if (error.line() < 1 || error.column() < 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        if (!allTextIsUtf8(parsePropertyList(bytes), 0)) std::abort();
    } catch (const PropertyListError& error) {
        checkPosition(error);
    }
    // A try of its own, so that bytes refused as a property list still reach the strings-file
    // reader.
    try {
        for (const auto& [key, value] : parseStringsFile(bytes))
            if (!utf8IsValid(key) || !utf8IsValid(value)) std::abort();
    } catch (const PropertyListError& error) {
        checkPosition(error);
    }
    return 0;
}
