#pragma once
// The settings the program ships with: one table read by launch and by the
// preferences panel, so both agree on what a fresh user sees. Every value is
// kept as the text the settings store holds ("YES"/"NO" for switches, decimal
// text for numbers), which is also what the preferences panel writes back.

#include <span>
#include <string_view>

namespace vorn {

class UserDefaults;

struct VornDefault {
    std::string_view key;
    std::string_view value;
};

// Every shipped setting, in the order the preferences panel writes them,
// followed by those of series fill.
std::span<const VornDefault> vornDefaults();

// The shipped text of one key, or empty when the key is not in the table.
std::string_view vornDefaultValue(std::string_view key);

// Registers the table as the registered defaults of the given settings.
void registerVornDefaults(UserDefaults& defaults);
void registerVornDefaults();

}  // namespace vorn
