/*
 * Checks how stored preference text becomes the program's global settings at launch and how it
 * lasts until the next run. A test writes keys to UserDefaults::standard(), calls relaunch() and
 * reads globals such as unitToPoint and defaultWid; one hands an empty store to
 * readSettingsGlobals instead. The globals outlive a launch, so a test may first set them to other
 * values to prove that they were read again. The currency pattern is also followed into the
 * display formats and a new workbook.
 */
#include "AppTestSupport.h"

#include "app/AppSettings.h"
#include "support/ResourceManager.h"
#include "document/DocumentSettings.h"
#include "engine/DateSettings.h"
#include "engine/GlobalFormat.h"
#include "engine/NumberSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "view/MotionSettings.h"
#include "view/SizeUnits.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"
#include "window/WindowSettings.h"
#include "window/WorkbookWindow.h"

#include <QSettings>

#include <string>
#include <vector>

namespace vorn {

namespace {

using LaunchTest = AppFixture;

// With nothing stored, launch shows the menu window but opens no workbook, so there is no top
// manager either.
TEST_F(LaunchTest, AnEmptySettingsStoreGivesTheShippedSettingsAndNoWorkbook) {
    EXPECT_TRUE(delegate->openSheets().empty());
    EXPECT_EQ(delegate->topManager(), nullptr);
    EXPECT_TRUE(delegate->menuWindow()->isVisible());

    EXPECT_EQ(unitName, " cm");
    // Points per centimetre: 72 / 2.54 is about 28.35.
    EXPECT_DOUBLE_EQ(unitToPoint, 28.35);
    EXPECT_EQ(currencyFormatString, "$#,##0.00;$0.00;-$#,##0.00");
    EXPECT_EQ(currency_sym, "$");
    EXPECT_EQ(dateFormatString, "%a %d %b, %Y");
    EXPECT_EQ(timeFormatString, "%H:%M:%S");
    EXPECT_EQ(defaultWid, 20);
    EXPECT_EQ(defaultHi, 20);
    EXPECT_EQ(whatEnterDoes, 1);
    EXPECT_EQ(whatReturnDoes, 2);
    EXPECT_EQ(escToAbandon, 1);
    EXPECT_EQ(autoExecuteMacros, 1);
    EXPECT_EQ(copyEPSData, 0);
    EXPECT_EQ(copyASCIIData, 0);
    EXPECT_EQ(makeBackup, 1);
    EXPECT_EQ(hideDBPassword, 1);
    EXPECT_EQ(datesAreStrings, 1);
    EXPECT_EQ(hasTopButtonBar, 1);

    const auto& formats = ResourceManager::shared().displayFormats();
    // Guards the reads by index below; 31 is the highest one used.
    ASSERT_GT(formats.size(), 31u);
    // The shared format table repeats the currency, time and date patterns at fixed places, which
    // must agree with the globals.
    EXPECT_EQ(formats[31], currencyFormatString);
    EXPECT_EQ(formats[20], timeFormatString);
    EXPECT_EQ(formats[15], dateFormatString);
}

// Launch and the preferences panel read one table: with nothing registered
// and nothing stored, launch still comes out as the table says.
TEST_F(LaunchTest, MissingKeysReadAsTheShippedTableEvenUnregistered) {
    UserDefaults bare;
    // Each of these values differs from the shipped one, so a match below can come only from
    // readSettingsGlobals.
    unitToPoint = 72.0;
    defaultWid = 40;
    defaultHi = 40;
    makeBackup = 0;
    currencyFormatString = "x";
    readSettingsGlobals(bare);
    EXPECT_DOUBLE_EQ(unitToPoint, 28.35);
    EXPECT_EQ(defaultWid, 20);
    EXPECT_EQ(defaultHi, 20);
    EXPECT_EQ(makeBackup, 1);
    EXPECT_EQ(currencyFormatString, "$#,##0.00;$0.00;-$#,##0.00");
    EXPECT_EQ(currency_sym, "$");
}

// One stored key and text with the outcome expected. The outcome is a unit name, or a word and a
// number such as "wid 35", which the test takes apart.
struct SettingCase {
    const char* key;
    const char* text;
    const char* what;
};

// What one stored setting turns into at the next launch.
TEST_F(LaunchTest, EachSettingIsReadAsItsTextSays) {
    // Texts are matched by exact case: "Inches" is taken, while "inches" falls back to
    // centimetres. Likewise "no" leaves autoExecute at its shipped 1 and "yes" leaves copyEPSData
    // at 0. Sizes that are zero, negative or not a number fall back to 20.
    const std::vector<SettingCase> cases = {
        {"Units", "Inches", "inches"},       {"Units", "inches", "cm"},      {"Units", "Points", "points"},
        {"SheetWid", "35", "wid 35"},        {"SheetWid", "0", "wid 20"},    {"SheetWid", "abc", "wid 20"},
        {"SheetHi", "-4", "hi 20"},          {"SheetHi", "64", "hi 64"},     {"autoExecute", "NO", "auto 0"},
        {"autoExecute", "no", "auto 1"},     {"copyEPSData", "YES", "eps 1"}, {"copyEPSData", "yes", "eps 0"},
        {"escToAbandon", "NO", "esc 0"},     {"WhatEnterDoes", "3", "enter 3"}, {"hasTopButtonBar", "NO", "top 0"},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        UserDefaults::standard().setString(c.key, c.text);
        relaunch();
        const std::string what = c.what;
        if (what == "inches") {
            EXPECT_EQ(unitName, "\"");
            EXPECT_DOUBLE_EQ(unitToPoint, 72.0);
        } else if (what == "points") {
            EXPECT_EQ(unitName, " pts");
            EXPECT_DOUBLE_EQ(unitToPoint, 1.0);
        } else if (what == "cm") {
            EXPECT_EQ(unitName, " cm");
            EXPECT_DOUBLE_EQ(unitToPoint, 28.35);
        } else if (what.starts_with("wid ")) {
            // substr skips the word and its space: "wid 35" from position 4 gives "35", compared
            // as 35. The branches below do the same with their own lengths, so a new prefix needs
            // its own offset.
            EXPECT_EQ(defaultWid, std::stoi(what.substr(4)));
        } else if (what.starts_with("hi ")) {
            EXPECT_EQ(defaultHi, std::stoi(what.substr(3)));
        } else if (what.starts_with("auto ")) {
            EXPECT_EQ(autoExecuteMacros, std::stoi(what.substr(5)));
        } else if (what.starts_with("eps ")) {
            EXPECT_EQ(copyEPSData, std::stoi(what.substr(4)));
        } else if (what.starts_with("esc ")) {
            EXPECT_EQ(escToAbandon, std::stoi(what.substr(4)));
        } else if (what.starts_with("enter ")) {
            EXPECT_EQ(whatEnterDoes, std::stoi(what.substr(6)));
        } else if (what.starts_with("top ")) {
            EXPECT_EQ(hasTopButtonBar, std::stoi(what.substr(4)));
        }
        // Without this the stored text would carry over to later cases, which expect every other
        // key to be unset.
        UserDefaults::standard().removeObject(c.key);
    }
}

TEST_F(LaunchTest, ACurrencyPatternGivesTheSymbolOfNumberEntryAndTheDisplayFormatOfNewWorkbooks) {
    // The pound sign takes two bytes in UTF-8, so the symbol has to be cut from the pattern as a
    // whole character, not as one byte.
    UserDefaults::standard().setString("Currency", "\u00a3#,##0.00;\u00a30.00;-\u00a3#,##0.00");
    relaunch();
    EXPECT_EQ(currency_sym, "\u00a3");
    EXPECT_EQ(ResourceManager::shared().displayFormats()[31], "\u00a3#,##0.00;\u00a30.00;-\u00a3#,##0.00");

    // Created after the relaunch, so its document takes the new pattern into its own format table.
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->mgr().document().displayFormats.patternAtIndex(31), currencyFormatString.c_str());
}

TEST_F(LaunchTest, SettingsWrittenByTheProgramAreReadBackAtTheNextStart) {
    UserDefaults::standard().setString("Units", "Points");
    UserDefaults::standard().setString("SheetHi", "48");
    UserDefaults::standard().setString("WhatReturnDoes", "4");
    // Closing a workbook window keeps its frame for the next window.
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    window->setGeometry(140, 90, 700, 540);
    settle();
    // Read back after settle, since the window system may not grant exactly the geometry asked
    // for.
    const QRect closedAt = window->geometry();
    window->close();
    settle();
    ASSERT_TRUE(delegate->openSheets().empty());

    // The next run: the same file, read afresh.
    delegate.reset();
    settle();
    UserDefaults::standard().synchronize();
    // Cleared so that the values checked below can't be left over from the first run.
    unitToPoint = 0;
    defaultHi = 0;
    whatReturnDoes = 0;
    startSettings();
    relaunch();

    EXPECT_DOUBLE_EQ(unitToPoint, 1.0);
    EXPECT_EQ(unitName, " pts");
    EXPECT_EQ(defaultHi, 48);
    EXPECT_EQ(whatReturnDoes, 4);
    EXPECT_EQ(WorkbookWindow::startFrame(), closedAt);

    // A separate QSettings reads the file itself, which proves that the text reached the disk and
    // isn't just held in memory.
    QSettings file(iniPath, QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Units")).toString(), QStringLiteral("Points"));
}

}  // namespace

}  // namespace vorn
