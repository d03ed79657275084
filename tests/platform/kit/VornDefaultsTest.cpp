#include "platform/foundation/UserDefaults.h"
#include "platform/kit/QSettingsDefaultsBackend.h"
#include "platform/kit/VornDefaults.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <set>
#include <string>

namespace vorn {

namespace {

TEST(VornDefaults, RegistersEveryShippedKeyWithItsValue) {
    const std::set<std::string> expectedKeys{
        "Units", "Currency", "Date", "Time", "autoExecute", "copyEPSData", "copyASCIIData",
        "copyTabularData", "makeBackup", "hidedbpass", "datesAreStrings", "hasTopButtonBar",
        "escToAbandon", "SheetWid", "SheetHi", "WhatEnterDoes", "WhatReturnDoes",
        "VornDefaultDateIncrementType", "VornDefaultDateIncrementValue",
        "VornDefaultNumericIncrementTag", "VornDefaultNumericIncrementValue"};
    std::set<std::string> tableKeys;
    for (const VornDefault& entry : vornDefaults()) {
        EXPECT_TRUE(tableKeys.insert(std::string(entry.key)).second) << "twice: " << entry.key;
    }
    EXPECT_EQ(tableKeys, expectedKeys);

    UserDefaults defaults;
    registerVornDefaults(defaults);
    for (const VornDefault& entry : vornDefaults())
        EXPECT_EQ(defaults.stringForKey(std::string(entry.key)), entry.value) << entry.key;

    // The values read the way launch reads them.
    EXPECT_EQ(defaults.stringForKey("Currency"), "$#,##0.00;$0.00;-$#,##0.00");
    EXPECT_EQ(defaults.stringForKey("Date"), "%a %d %b, %Y");
    EXPECT_EQ(defaults.stringForKey("Time"), "%H:%M:%S");
    EXPECT_TRUE(defaults.boolForKey("autoExecute"));
    EXPECT_FALSE(defaults.boolForKey("copyEPSData"));
    EXPECT_FALSE(defaults.boolForKey("copyASCIIData"));
    EXPECT_TRUE(defaults.boolForKey("copyTabularData"));
    EXPECT_EQ(defaults.intForKey("SheetWid"), 20);
    EXPECT_EQ(defaults.intForKey("SheetHi"), 20);
    EXPECT_EQ(defaults.intForKey("WhatEnterDoes"), 1);
    EXPECT_EQ(defaults.intForKey("WhatReturnDoes"), 2);
    EXPECT_EQ(vornDefaultValue("Units"), "Centimeters");
    EXPECT_EQ(vornDefaultValue("ToolBar"), "");
}

TEST(VornDefaults, StandardDefaultsGetTheTable) {
    UserDefaults::standard().reset();
    registerVornDefaults();
    EXPECT_EQ(UserDefaults::standard().stringForKey("hidedbpass"), "YES");
    UserDefaults::standard().reset();
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("Vorn.ini")); }
    void writeFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

TEST_F(SettingsFile, ValuesSetAreThereForTheNextRun) {
    {
        UserDefaults defaults;
        registerVornDefaults(defaults);
        defaults.setBackend(std::make_shared<QSettingsDefaultsBackend>(path()));
        // Texts with the INI file's own separators and quotes.
        defaults.setString("Currency", "£#,##0.00;£0.00;-£#,##0.00");
        defaults.setString("Date", "%d/%m/%Y \"x\" ; # = [a]");
        defaults.setString("Units", "Inches");
        defaults.setBool("makeBackup", false);
        defaults.setString("SheetHi", "32");
        defaults.setInt("WhatEnterDoes", 4);
        defaults.setString("ToolBar", "NO");
        defaults.setString("hidedbpass", "NO");
        defaults.removeObject("hidedbpass");
        defaults.synchronize();
    }
    UserDefaults next;
    registerVornDefaults(next);
    auto backend = std::make_shared<QSettingsDefaultsBackend>(path());
    next.setBackend(backend);
    EXPECT_TRUE(backend->isHealthy());
    EXPECT_EQ(next.stringForKey("Currency"), "£#,##0.00;£0.00;-£#,##0.00");
    EXPECT_EQ(next.stringForKey("Date"), "%d/%m/%Y \"x\" ; # = [a]");
    EXPECT_EQ(next.stringForKey("Units"), "Inches");
    EXPECT_EQ(next.stringForKey("makeBackup"), "NO");
    EXPECT_EQ(next.intForKey("SheetHi"), 32);
    EXPECT_EQ(next.stringForKey("WhatEnterDoes"), "4");
    EXPECT_EQ(next.stringForKey("ToolBar"), "NO");
    // Removed from the file, so the shipped value shows again.
    EXPECT_EQ(next.stringForKey("hidedbpass"), "YES");
    // Untouched keys were not written at all.
    EXPECT_FALSE(backend->load().contains("SheetWid"));
}

TEST_F(SettingsFile, DamagedOrMissingFileFallsBackToShippedValues) {
    const QByteArray damaged[] = {
        QByteArray("\x00\xff\xfe[General\nUnits\n=\n\x01\x02", 14),
        QByteArray("[General]\nSheetWid=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\xffgarbage)\n"
                   "Units=@ByteArray(\nSheetHi=\"unterminated\n"),
        QByteArray("[\n]]]\n====\n\\\\\\\n[General]\nDate"),
    };
    for (const QByteArray& bytes : damaged) {
        writeFile(bytes);
        UserDefaults defaults;
        registerVornDefaults(defaults);
        defaults.setBackend(std::make_shared<QSettingsDefaultsBackend>(path()));
        EXPECT_EQ(defaults.intForKey("SheetWid"), 20);
        EXPECT_EQ(defaults.stringForKey("Date"), "%a %d %b, %Y");
        EXPECT_EQ(defaults.stringForKey("Time"), "%H:%M:%S");
        EXPECT_TRUE(defaults.boolForKey("makeBackup"));

        // The user's next change is still kept.
        defaults.setString("Units", "Points");
        defaults.synchronize();
        UserDefaults next;
        next.setBackend(std::make_shared<QSettingsDefaultsBackend>(path()));
        EXPECT_EQ(next.stringForKey("Units"), "Points");
    }

    UserDefaults fresh;
    registerVornDefaults(fresh);
    fresh.setBackend(std::make_shared<QSettingsDefaultsBackend>(path() + QStringLiteral(".absent")));
    EXPECT_EQ(fresh.stringForKey("Units"), "Centimeters");
}

TEST(QSettingsDefaultsBackend, DefaultFileIsVornIniInTheUserConfigurationFolder) {
    QSettingsDefaultsBackend backend;
    EXPECT_TRUE(backend.fileName().endsWith(QStringLiteral("/Vorn/Vorn.ini"))) << backend.fileName().toStdString();
}

}  // namespace

}  // namespace vorn
