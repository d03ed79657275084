#include "support/ResourceManager.h"

#include "support/ResourceStrings.h"

#include <algorithm>
#include <cstddef>

namespace vorn {

namespace {

// The shipped list: launch puts the user's patterns in afterwards.
std::vector<std::string> builtInList(const char* (DisplayFormatTable::*entry)(int) const) {
    DisplayFormatTable builtIn;
    DisplayFormatTable::fillBuiltIn(builtIn);
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(builtIn.count()));
    for (int i = 0; i < builtIn.count(); ++i) list.emplace_back((builtIn.*entry)(i));
    return list;
}

}  // namespace

void ResourceManager::loadDisplayFormats() {
    // Each list may come from the resources on its own; what is missing or
    // damaged falls back to the built-in list, which the engine keeps.
    auto patterns = readStringArray(directory_, "DisplayFormats");
    auto names = readStringArray(directory_, "DisplayFormatsNames");
    displayFormats_ = patterns ? std::move(*patterns) : builtInList(&DisplayFormatTable::patternAtIndex);
    displayFormatNames_ = names ? std::move(*names) : builtInList(&DisplayFormatTable::nameAtIndex);
    // Slot n of a workbook's patterns, names and formatters belong together,
    // so a list longer than the other is cut to the shorter.
    const std::size_t count = std::min(displayFormats_.size(), displayFormatNames_.size());
    displayFormats_.resize(count);
    displayFormatNames_.resize(count);
}

void ResourceManager::replaceFormat(int slot, const std::string& pattern) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= displayFormats_.size()) return;
    displayFormats_[static_cast<std::size_t>(slot)] = pattern;
}

void ResourceManager::getDefaultDisplayFormat(DisplayFormatTable& table) const {
    for (std::size_t i = 0; i < displayFormats_.size(); ++i) table.append(displayFormats_[i], displayFormatNames_[i]);
}

}  // namespace vorn
