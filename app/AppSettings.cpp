#include "app/AppSettings.h"

#include "document/DocumentSettings.h"
#include "engine/CellAddress.h"
#include "engine/DateSettings.h"
#include "engine/GlobalFormat.h"
#include "engine/NumberSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Utf8.h"
#include "view/MotionSettings.h"
#include "view/SizeUnits.h"
#include "view/TbEditView.h"
#include "window/WindowSettings.h"

#include <optional>
#include <string>

namespace vorn {

int autoExecuteMacros = 1;
int hideDBPassword = 1;
int datesAreStrings = 1;

namespace {

constexpr const char* kShippedCurrency = "$#,##0.00;$0.00;-$#,##0.00";
constexpr const char* kShippedDate = "%a %d %b, %Y";
constexpr const char* kShippedTime = "%H:%M:%S";
constexpr int kShippedSheetSize = 20;

std::optional<std::string> textOf(const UserDefaults& defaults, const char* key) {
    const std::optional<DefaultValue> value = defaults.objectForKey(key);
    if (!value) return std::nullopt;
    return value->toString();
}

// A switch that is on unless its text is exactly "NO" (or off unless it is
// exactly "YES").
int switchOf(const UserDefaults& defaults, const char* key, int shipped) {
    const std::optional<std::string> text = textOf(defaults, key);
    if (!text) return shipped;
    if (shipped == 1) return *text == "NO" ? 0 : 1;
    return *text == "YES" ? 1 : 0;
}

// Rows or columns of a new sheet. A sheet needs at least one of each and
// can hold no more than the addresses reach, so a size outside that (a
// hand-edited "0", "-3" or "abc") keeps the shipped size.
int sheetSizeOf(const UserDefaults& defaults, const char* key) {
    if (!textOf(defaults, key)) return kShippedSheetSize;
    const int size = defaults.intForKey(key);
    if (size < 1 || size > maxCoord) return kShippedSheetSize;
    return size;
}

// The first character of the pattern, whole even when it takes more than
// one byte (a pound or euro sign).
std::string firstCharacterOf(const std::string& text) {
    if (text.empty()) return {};
    std::size_t length = 0;
    utf8Next(text, length);
    return text.substr(0, length);
}

}  // namespace

void readSettingsGlobals(const UserDefaults& defaults) {
    const std::optional<std::string> units = textOf(defaults, "Units");
    setUnitsFromSetting(units ? *units : std::string());

    currencyFormatString = textOf(defaults, "Currency").value_or(kShippedCurrency);
    currency_sym = firstCharacterOf(currencyFormatString);
    dateFormatString = textOf(defaults, "Date").value_or(kShippedDate);
    timeFormatString = textOf(defaults, "Time").value_or(kShippedTime);

    autoExecuteMacros = switchOf(defaults, "autoExecute", 1);
    copyEPSData = switchOf(defaults, "copyEPSData", 0);
    copyASCIIData = switchOf(defaults, "copyASCIIData", 0);
    makeBackup = switchOf(defaults, "makeBackup", 1);
    hideDBPassword = switchOf(defaults, "hidedbpass", 1);
    datesAreStrings = switchOf(defaults, "datesAreStrings", 1);
    hasTopButtonBar = switchOf(defaults, "hasTopButtonBar", 1);
    readEscToAbandon(defaults);

    defaultWid = sheetSizeOf(defaults, "SheetWid");
    defaultHi = sheetSizeOf(defaults, "SheetHi");
    readMotionSettings(defaults);
}

}  // namespace vorn
