// The Preferences panel over a settings file of its own: what a fresh start
// shows, OK without changes, Cancel after edits, clamped sheet sizes and the
// globals that OK sets.

#include "app/Prefs.h"
#include "app/AppSettings.h"
#include "document/DocumentSettings.h"
#include "engine/GlobalFormat.h"
#include "engine/NumberSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/AppTestSupport.h"
#include "view/MotionSettings.h"
#include "view/SizeUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractButton>

#include <gtest/gtest.h>

#include <optional>

namespace vorn {

namespace {

// Panel tests here follow one pattern: take the file's bytes and the globals first, act on the
// panel, then compare.
class PrefsTest : public AppFixture {
protected:
    // The settings file's bytes, none while there is no file.
    std::optional<QByteArray> settingsBytes() const {
        QFile file(iniPath);
        // A file that can't be opened gives nullopt, which differs from an empty byte array, so a
        // before-and-after comparison also notices a file that was newly created with nothing in
        // it.
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }

    // Hands back the delegate's own panel by reference. Tests call this again to reopen it and go
    // on using the first reference, so prefsPanel() has to return the same object each time.
    Prefs& openPrefs() {
        Prefs& prefs = delegate->prefsPanel();
        prefs.openPanel();
        settle();
        return prefs;
    }
};

// The limits are 32 and 67108863 (2^26 - 1), and both ends are allowed. 67108864 is one too many
// and comes back as 67108863, while 10 and -4 rise to 32. The twenty-digit number doesn't fit in
// 64 bits and must still end at the top limit. Text with no number in it counts as too small, and
// a leading space is skipped.
TEST(PrefsSheetSize, IsHeldWithinItsLimits) {
    struct Case {
        const char* text;
        const char* stored;
    };
    for (const Case& c : {Case{"10", "32"}, Case{"32", "32"}, Case{"500", "500"}, Case{"67108863", "67108863"},
                          Case{"67108864", "67108863"}, Case{"99999999999999999999", "67108863"},
                          Case{"-4", "32"}, Case{"abc", "32"}, Case{"", "32"}, Case{" 40", "40"}}) {
        // The cases share one expectation, so the trace tells which input failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(prefsSheetSize(c.text), c.stored);
    }
}

TEST_F(PrefsTest, FreshStartShowsTheShippedTableAndOkLeavesTheFileAlone) {
    // Synchronizing comes before the baseline is read, so that settings still waiting to be
    // written are not mistaken for something OK wrote.
    UserDefaults::standard().synchronize();
    const std::optional<QByteArray> before = settingsBytes();
    const double unit = unitToPoint;
    const std::string symbol = currency_sym;
    const int enter = whatEnterDoes;
    const int wid = defaultWid;

    Prefs& prefs = openPrefs();
    EXPECT_TRUE(prefs.isVisible());
    EXPECT_EQ(prefs.units()->currentText(), QStringLiteral("Centimeters"));
    EXPECT_EQ(prefs.sizeWid()->text(), QStringLiteral("20"));
    EXPECT_EQ(prefs.sizeHi()->text(), QStringLiteral("20"));
    EXPECT_EQ(prefs.enterPref()->currentData().toInt(), 1);
    EXPECT_EQ(prefs.returnPref()->currentData().toInt(), 2);
    // The checks below dereference this switch, so a missing one has to end the test here.
    ASSERT_NE(prefs.switchFor("hidedbpass"), nullptr);
    EXPECT_TRUE(prefs.switchFor("hidedbpass")->isChecked());
    EXPECT_FALSE(prefs.switchFor("copyEPSData")->isChecked());

    prefs.okButton()->click();
    settle();
    EXPECT_FALSE(prefs.isVisible());
    // Compares two optionals: if there was no file before, OK must not have created one.
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(unitToPoint, unit);
    EXPECT_EQ(currency_sym, symbol);
    EXPECT_EQ(whatEnterDoes, enter);
    EXPECT_EQ(defaultWid, wid);
}

TEST_F(PrefsTest, CancelAfterEditsChangesNothing) {
    UserDefaults::standard().synchronize();
    const std::optional<QByteArray> before = settingsBytes();
    const double unit = unitToPoint;
    const int backup = makeBackup;
    Prefs& prefs = openPrefs();
    prefs.units()->setCurrentText(QStringLiteral("Inches"));
    prefs.sizeHi()->setText(QStringLiteral("100"));
    // Flipped from its current state, so it is a real edit whichever way the switch started.
    prefs.switchFor("makeBackup")->setChecked(!prefs.switchFor("makeBackup")->isChecked());
    prefs.curString()->setText(QStringLiteral("£#,##0.00"));
    prefs.cancelButton()->click();
    settle();
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(unitToPoint, unit);
    EXPECT_EQ(makeBackup, backup);
    // A stored SheetHi with some other value is allowed; only the abandoned 100 must not be there.
    EXPECT_FALSE(UserDefaults::standard().objectForKey("SheetHi").has_value() &&
                 UserDefaults::standard().stringForKey("SheetHi") == "100");

    // The next opening shows the settings again, not the abandoned edits.
    openPrefs();
    EXPECT_EQ(prefs.units()->currentText(), QStringLiteral("Centimeters"));
    EXPECT_EQ(prefs.sizeHi()->text(), QStringLiteral("20"));
    prefs.cancel();
}

TEST_F(PrefsTest, OkWritesOnlyWhatChangedAndSetsItsGlobals) {
    Prefs& prefs = openPrefs();
    // Below the lower limit of 32, so "32" is what gets stored, and defaultHi becomes 32 only
    // after the relaunch at the end.
    prefs.sizeHi()->setText(QStringLiteral("10"));
    prefs.units()->setCurrentText(QStringLiteral("Inches"));
    // The symbol is taken from the front of this format. The euro sign is three bytes in UTF-8, so
    // cutting after one byte would leave broken text in currency_sym.
    prefs.curString()->setText(QStringLiteral("€#,##0.00"));
    prefs.switchFor("hidedbpass")->setChecked(false);
    // Both sizes are noted before the click, because OK stores a new height yet must leave the
    // running program's globals alone.
    const int wid = defaultWid;
    const int hi = defaultHi;
    prefs.okButton()->click();
    settle();

    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("SheetHi"), "32");
    EXPECT_EQ(defaults.stringForKey("Units"), "Inches");
    EXPECT_EQ(defaults.stringForKey("hidedbpass"), "NO");
    EXPECT_EQ(unitToPoint, 72.0);
    EXPECT_EQ(unitName, "\"");
    EXPECT_EQ(currency_sym, "€");  // the whole character, not its first byte
    EXPECT_EQ(hideDBPassword, 0);
    EXPECT_EQ(defaultHi, hi);  // new sizes wait for the next launch
    EXPECT_EQ(defaultWid, wid);
    // Keys nobody changed stay out of the file.
    QFile file(iniPath);
    // Searches the raw file, since the point is which keys were written and not which values a
    // lookup would answer.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("SheetWid"));
    EXPECT_FALSE(bytes.contains("copyEPSData"));

    // What launch reads back agrees with what the panel wrote.
    relaunch();
    EXPECT_EQ(unitToPoint, 72.0);
    EXPECT_EQ(defaultHi, 32);
    EXPECT_EQ(hideDBPassword, 0);
}

TEST_F(PrefsTest, EachOpeningReloadsTheSwitchesFromTheSettings) {
    // Two ways for a switch to be stale are tried: an unchecking dropped by Cancel must not linger
    // in the check box, and a value changed in the settings while the panel is closed must show at
    // the next opening. A panel that filled its switches only once would fail the second.
    Prefs& prefs = openPrefs();
    ASSERT_TRUE(prefs.switchFor("datesAreStrings")->isChecked());
    prefs.switchFor("datesAreStrings")->setChecked(false);
    prefs.cancel();
    openPrefs();
    EXPECT_TRUE(prefs.switchFor("datesAreStrings")->isChecked());
    prefs.cancel();
    UserDefaults::standard().setString("datesAreStrings", "NO");
    openPrefs();
    EXPECT_FALSE(prefs.switchFor("datesAreStrings")->isChecked());
    prefs.cancel();
}

TEST_F(PrefsTest, PaneButtonsShowTheirPaneAndTitle) {
    Prefs& prefs = openPrefs();
    ASSERT_NE(prefs.paneButton(230), nullptr);
    EXPECT_EQ(prefs.paneButton(230)->toolTip(), QStringLiteral("Database Preferences"));
    prefs.paneButton(230)->click();
    EXPECT_EQ(prefs.currentViewArea()->title(), QStringLiteral("Database"));
    EXPECT_TRUE(prefs.switchFor("hidedbpass")->isVisible());
    prefs.setCurrentView(226);  // no such pane
    // An unknown pane number is ignored, and the pane chosen before stays in view.
    EXPECT_EQ(prefs.currentViewArea()->title(), QStringLiteral("Database"));
    prefs.cancel();
}

}  // namespace

}  // namespace vorn
