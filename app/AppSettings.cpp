#include "app/AppSettings.h"

#include "document/DocumentSettings.h"
#include "engine/CellAddress.h"
#include "engine/DateSettings.h"
#include "engine/GlobalFormat.h"
#include "engine/NumberSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Utf8.h"
#include "platform/kit/VornDefaults.h"
#include "view/MotionSettings.h"
#include "view/SizeUnits.h"
#include "view/TbEditView.h"
#include "window/WindowSettings.h"

#include <charconv>
#include <optional>
#include <string>

namespace vorn {

int autoExecuteMacros = 1;
int hideDBPassword = 1;
int datesAreStrings = 1;

namespace {

// A key the settings do not hold reads as the shipped table has it, the
// same table the preferences panel shows.
std::string textOf(const UserDefaults& defaults, const char* key) {
    const std::optional<DefaultValue> value = defaults.objectForKey(key);
    if (!value) return std::string(vornDefaultValue(key));
    return value->toString();
}

int shippedSwitch(const char* key) { return vornDefaultValue(key) == "YES" ? 1 : 0; }

int shippedSheetSize(const char* key) {
    const std::string_view text = vornDefaultValue(key);
    int size = 0;
    std::from_chars(text.data(), text.data() + text.size(), size);
    return size;
}

// A switch that is on unless its text is exactly "NO" (or off unless it is
// exactly "YES").
int switchOf(const UserDefaults& defaults, const char* key) {
    const std::string text = textOf(defaults, key);
    if (shippedSwitch(key) == 1) return text == "NO" ? 0 : 1;
    return text == "YES" ? 1 : 0;
}

// Rows or columns of a new sheet. A sheet needs at least one of each and
// can hold no more than the addresses reach, so a size outside that (a
// hand-edited "0", "-3" or "abc") keeps the shipped size.
int sheetSizeOf(const UserDefaults& defaults, const char* key) {
    if (!defaults.objectForKey(key)) return shippedSheetSize(key);
    const int size = defaults.intForKey(key);
    if (size < 1 || size > maxCoord) return shippedSheetSize(key);
    return size;
}

}  // namespace

std::string currencySymbolOf(const std::string& pattern) {
    if (pattern.empty()) return {};
    std::size_t length = 0;
    utf8Next(pattern, length);
    return pattern.substr(0, length);
}

void readSettingsGlobals(const UserDefaults& defaults) {
    setUnitsFromSetting(textOf(defaults, "Units"));

    currencyFormatString = textOf(defaults, "Currency");
    currency_sym = currencySymbolOf(currencyFormatString);
    dateFormatString = textOf(defaults, "Date");
    timeFormatString = textOf(defaults, "Time");

    autoExecuteMacros = switchOf(defaults, "autoExecute");
    copyEPSData = switchOf(defaults, "copyEPSData");
    copyASCIIData = switchOf(defaults, "copyASCIIData");
    makeBackup = switchOf(defaults, "makeBackup");
    hideDBPassword = switchOf(defaults, "hidedbpass");
    datesAreStrings = switchOf(defaults, "datesAreStrings");
    hasTopButtonBar = switchOf(defaults, "hasTopButtonBar");
    readEscToAbandon(defaults);

    defaultWid = sheetSizeOf(defaults, "SheetWid");
    defaultHi = sheetSizeOf(defaults, "SheetHi");
    readMotionSettings(defaults);
}

}  // namespace vorn
