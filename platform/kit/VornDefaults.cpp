#include "platform/kit/VornDefaults.h"

#include "platform/foundation/UserDefaults.h"

#include <array>
#include <map>
#include <string>

namespace vorn {

namespace {

// Launch and the preferences panel once disagreed about a missing unit (the
// program measured in centimetres while the panel offered inches) and about
// a missing sheet size (20 for new sheets, 40 in the panel); the table keeps
// what the running program did, so the panel now shows what is in force.
// "WhatEnterDoes" 1 and "WhatReturnDoes" 2 move the cursor exactly as an
// absent setting did (down on Return and Enter, up on Shift-Enter) and name
// a real choice of the panel's pop-ups.
constexpr std::array kDefaults{
    VornDefault{"Units", "Centimeters"},
    VornDefault{"Currency", "$#,##0.00;$0.00;-$#,##0.00"},
    VornDefault{"Date", "%a %d %b, %Y"},
    VornDefault{"Time", "%H:%M:%S"},
    VornDefault{"autoExecute", "YES"},
    VornDefault{"copyEPSData", "NO"},
    VornDefault{"copyASCIIData", "NO"},
    VornDefault{"copyTabularData", "YES"},
    VornDefault{"makeBackup", "YES"},
    VornDefault{"hidedbpass", "YES"},
    VornDefault{"datesAreStrings", "YES"},
    VornDefault{"escToAbandon", "YES"},
    VornDefault{"hasTopButtonBar", "YES"},
    VornDefault{"SheetWid", "20"},
    VornDefault{"SheetHi", "20"},
    VornDefault{"WhatEnterDoes", "1"},
    VornDefault{"WhatReturnDoes", "2"},
    // Series fill steps one day for dates and adds one for numbers, the
    // step its panels open with.
    VornDefault{"VornDefaultDateIncrementType", "3"},
    VornDefault{"VornDefaultDateIncrementValue", "1"},
    VornDefault{"VornDefaultNumericIncrementTag", "0"},
    VornDefault{"VornDefaultNumericIncrementValue", "1"},
};

}  // namespace

std::span<const VornDefault> vornDefaults() { return kDefaults; }

std::string_view vornDefaultValue(std::string_view key) {
    for (const VornDefault& entry : kDefaults)
        if (entry.key == key) return entry.value;
    return {};
}

void registerVornDefaults(UserDefaults& defaults) {
    std::map<std::string, DefaultValue> table;
    for (const VornDefault& entry : kDefaults)
        table.emplace(std::string(entry.key), DefaultValue(std::string(entry.value)));
    defaults.registerDefaults(table);
}

void registerVornDefaults() { registerVornDefaults(UserDefaults::standard()); }

}  // namespace vorn
