/*
 * Tests a proposed set name rule by rule, giving the first reason against it, and generates a free
 * name to replace a refused one.
 */
#include "app/toolbar/ToolSetNames.h"

#include <algorithm>

namespace vorn {

std::optional<std::string> toolSetNameRefusal(const std::string& name, const std::vector<std::string>& names,
                                              int index) {
    if (name.empty()) return "A Tool Shelf needs a name";
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return "A Tool Shelf name cannot hold \"/\"";
    if (name.front() == '.') return "A Tool Shelf name cannot begin with \".\"";
    if (name == "index" || name == "lock") return "\"" + name + "\" is reserved";
    // Skipping index lets a set keep its own name; an index of -1 compares against every set.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (static_cast<int>(i) != index && names[i] == name) return "Tab's must have unique names";
    return std::nullopt;
}

std::string repairedToolSetName(const std::vector<std::string>& taken) {
    // Ends because taken is finite: with Toolset1 and Toolset3 taken, n = 2 is free.
    for (int n = 1;; ++n) {
        std::string candidate = "Toolset" + std::to_string(n);
        if (std::find(taken.begin(), taken.end(), candidate) == taken.end()) return candidate;
    }
}

}  // namespace vorn
