/*
 * Changes the settings globals while a guard is alive and checks that they have their old values
 * once it is gone. everySetting() copies them into a tuple before and after, and comparing the two
 * tuples covers them all at once.
 */
#include "app/AppSettings.h"
#include "app/AppSettingsSnapshot.h"
#include "document/DocumentSettings.h"
#include "engine/DateSettings.h"
#include "engine/GlobalFormat.h"
#include "engine/NumberSettings.h"
#include "tests/common/SettingsGlobalsGuard.h"
#include "view/MotionSettings.h"
#include "view/SizeUnits.h"
#include "view/TbEditView.h"
#include "window/WindowSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace vorn {

namespace {

// Every settings global of every layer, read straight from the globals.
auto everySetting() {
    // make_tuple copies the values. A tuple of references would follow the globals, and the final
    // comparison would then hold whatever the guard did. A global added here also needs a change
    // inside the guarded block, or its restoring goes untested.
    return std::make_tuple(currency_sym, currencyFormatString, thou_sep, dec_sep, dateFormatString,
                           timeFormatString, defaultHi, defaultWid, copyEPSData, copyASCIIData, copyTabularData,
                           makeBackup, shortSuffix, unitName, unitToPoint, whatReturnDoes, whatEnterDoes,
                           escToAbandon, hasTopButtonBar, autoExecuteMacros, hideDBPassword, datesAreStrings);
}

TEST(SettingsGlobalsGuard, PutsBackEveryLayersGlobalsAsItFoundThem) {
    const auto before = everySetting();
    {
        // Must come before the first change, as it can only put back what it found.
        SettingsGlobalsGuard<AppSettingsSnapshot> guard;
        currency_sym = "\u20ac";
        currencyFormatString = "#,##0.00 \u20ac";
        thou_sep = '.';
        dec_sep = ',';
        dateFormatString = "%d.%m.%Y";
        timeFormatString = "%H.%M";
        // Shifted, as the flags are flipped, so the value differs from the old one whatever that
        // was.
        defaultHi += 7;
        defaultWid += 9;
        copyEPSData = !copyEPSData;
        copyASCIIData = !copyASCIIData;
        copyTabularData = !copyTabularData;
        makeBackup = !makeBackup;
        shortSuffix = !shortSuffix;
        unitName = " mm";
        unitToPoint = 2.835;
        whatReturnDoes += 3;
        whatEnterDoes += 3;
        escToAbandon = !escToAbandon;
        hasTopButtonBar = !hasTopButtonBar;
        autoExecuteMacros = !autoExecuteMacros;
        hideDBPassword = !hideDBPassword;
        datesAreStrings = !datesAreStrings;
    }
    EXPECT_EQ(everySetting(), before);
}

}  // namespace

}  // namespace vorn
