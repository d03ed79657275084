/*
 * Checks the table of shipped settings and the backend that keeps the user's changes in an INI
 * file. The tests register the table with a UserDefaults, attach a QSettingsDefaultsBackend to a
 * path, change values and synchronize, then read the same path through a second store. Values from
 * the file hide the shipped ones, which show again wherever the file has nothing usable. Damaged
 * files, links, FIFOs and folders at that path are tried as well.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/QSettingsDefaultsBackend.h"
#include "platform/kit/VornDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
        // insert tells whether the key was new; the set alone would silently swallow a key listed
        // twice.
        EXPECT_TRUE(tableKeys.insert(std::string(entry.key)).second) << "twice: " << entry.key;
    }
    // Comparing whole sets catches a key added to the table as well as one lost from it, so a new
    // setting must be entered above too.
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
    // A key that is not in the table gives an empty text.
    EXPECT_EQ(vornDefaultValue("ToolBar"), "");
}

TEST(VornDefaults, StandardDefaultsGetTheTable) {
    // The standard store is shared by the whole process, so it is emptied before the test, to drop
    // what others left, and again after it.
    UserDefaults::standard().reset();
    registerVornDefaults();
    EXPECT_EQ(UserDefaults::standard().stringForKey("hidedbpass"), "YES");
    UserDefaults::standard().reset();
}

// Gives each test a temporary folder of its own, which goes away with the fixture. Nothing is at
// path() until a test puts it there, so the tests cannot see each other's files or the user's
// settings.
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
        // The first store and its backend end with this block, so whatever the second store reads
        // must have come through the file.
        UserDefaults defaults;
        registerVornDefaults(defaults);
        defaults.setBackend(std::make_shared<QSettingsDefaultsBackend>(path()));
        // Texts with the INI file's own separators and quotes.
        defaults.setString("Currency", "£#,##0.00;£0.00;-£#,##0.00");
        // In an INI file a quote, semicolon, equals sign or bracket could end the value or start
        // something else, so the text must be escaped on writing and come back the same.
        defaults.setString("Date", "%d/%m/%Y \"x\" ; # = [a]");
        defaults.setString("Units", "Inches");
        defaults.setBool("makeBackup", false);
        // Set as text but read back below as the number 32; WhatEnterDoes goes the other way, from
        // the number 4 to a text.
        defaults.setString("SheetHi", "32");
        defaults.setInt("WhatEnterDoes", 4);
        // ToolBar is not in the shipped table, so this shows that unknown keys are kept as well.
        defaults.setString("ToolBar", "NO");
        // Set and then removed, so that the removal has something to take back.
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
    // A flag comes back as the word NO, the same form the shipped table uses.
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
    // The first sample starts with a zero byte, so its length is given; without it the array would
    // end there and be empty.
    const QByteArray damaged[] = {
        QByteArray("\x00\xff\xfe[General\nUnits\n=\n\x01\x02", 14),
        QByteArray("[General]\nSheetWid=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\xffgarbage)\n"
                   "Units=@ByteArray(\nSheetHi=\"unterminated\n"),
        QByteArray("[\n]]]\n====\n\\\\\\\n[General]\nDate"),
    };
    for (const QByteArray& bytes : damaged) {
        // Opening for writing alone empties the file first, so nothing of the round before is
        // left.
        writeFile(bytes);
        UserDefaults defaults;
        registerVornDefaults(defaults);
        defaults.setBackend(std::make_shared<QSettingsDefaultsBackend>(path()));
        // The damaged entry for SheetWid must not hide the registered 20 with a 0.
        EXPECT_EQ(defaults.intForKey("SheetWid"), 20);
        EXPECT_EQ(defaults.stringForKey("Date"), "%a %d %b, %Y");
        EXPECT_EQ(defaults.stringForKey("Time"), "%H:%M:%S");
        EXPECT_TRUE(defaults.boolForKey("makeBackup"));

        // The user's next change is still kept.
        defaults.setString("Units", "Points");
        defaults.synchronize();
        // No shipped values are registered here, so Points can only have come from the file.
        UserDefaults next;
        next.setBackend(std::make_shared<QSettingsDefaultsBackend>(path()));
        EXPECT_EQ(next.stringForKey("Units"), "Points");
    }

    UserDefaults fresh;
    registerVornDefaults(fresh);
    // A path with no file behind it loads as no values at all, which leaves the shipped ones
    // showing.
    fresh.setBackend(std::make_shared<QSettingsDefaultsBackend>(path() + QStringLiteral(".absent")));
    EXPECT_EQ(fresh.stringForKey("Units"), "Centimeters");
}

// Opening a FIFO to read blocks until somebody writes to it, so a backend that simply opened its
// file would hang here at launch. Saving must not put a regular file in place of what it found
// either.
TEST_F(SettingsFile, AFileThatIsNoRegularFileIsNeitherWaitedOnNorReplaced) {
    const std::string file = path().toStdString();
    const std::string fifo = file + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto isFifo = [](const std::string& name) {
        struct stat info {};
        // lstat looks at the name itself and does not follow a link, so a link to a FIFO would not
        // pass for one.
        return ::lstat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    };
    // The settings file itself a FIFO, a link to one, and a folder.
    const auto makeFifo = [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
    const auto makeLink = [&] { ASSERT_EQ(::symlink(fifo.c_str(), file.c_str()), 0); };
    const auto makeFolder = [&] { ASSERT_TRUE(QDir().mkdir(path())); };
    for (const auto& make : {std::function<void()>(makeFifo), std::function<void()>(makeLink),
                             std::function<void()>(makeFolder)}) {
        make();
        {
            UserDefaults defaults;
            registerVornDefaults(defaults);
            auto backend = std::make_shared<QSettingsDefaultsBackend>(path());
            defaults.setBackend(backend);
            // Already unhealthy once attached, and still so after the save below: a change that
            // cannot be written does not clear the state.
            EXPECT_FALSE(backend->isHealthy());
            EXPECT_EQ(defaults.stringForKey("Units"), "Centimeters");
            defaults.setString("Units", "Points");
            defaults.synchronize();
            EXPECT_FALSE(backend->isHealthy());
        }
        // The FIFO beside the settings file is the link's target in the second round; a save
        // through the link must not have replaced it.
        EXPECT_TRUE(isFifo(fifo));
        struct stat info {};
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        // With lstat a link counts as a link, so this fails if the save put a new file in its
        // place.
        EXPECT_FALSE(S_ISREG(info.st_mode));
        // The next round makes its own thing at the same path, so the name must be free. A folder
        // needs the recursive removal; unlink takes away a FIFO or the link itself, not the link's
        // target.
        if (S_ISDIR(info.st_mode))
            QDir(path()).removeRecursively();
        else
            ::unlink(file.c_str());
    }
}

TEST_F(SettingsFile, ALinkToAFileIsSavedThrough) {
    const QString target = path() + QStringLiteral(".real");
    {
        QFile real(target);
        ASSERT_TRUE(real.open(QIODevice::WriteOnly));
        real.write("[General]\nUnits=Inches\n");
    }
    // From here on path() is only a link, and the settings are in target.
    ASSERT_EQ(::symlink(target.toStdString().c_str(), path().toStdString().c_str()), 0);
    {
        UserDefaults defaults;
        registerVornDefaults(defaults);
        defaults.setBackend(std::make_shared<QSettingsDefaultsBackend>(path()));
        EXPECT_EQ(defaults.stringForKey("Units"), "Inches");
        defaults.setString("Units", "Points");
        defaults.synchronize();
    }
    // Writing a new file and renaming it onto path() would turn the link into a plain file and
    // leave the target with the old value.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    UserDefaults next;
    // Reads the target directly, so the new value must have arrived there and not just under the
    // link's name.
    next.setBackend(std::make_shared<QSettingsDefaultsBackend>(target));
    EXPECT_EQ(next.stringForKey("Units"), "Points");
}

TEST(QSettingsDefaultsBackend, DefaultFileIsVornIniInTheUserConfigurationFolder) {
    QSettingsDefaultsBackend backend;
    // Only the end of the path is compared, since the folder before it depends on the user and the
    // system.
    EXPECT_TRUE(backend.fileName().endsWith(QStringLiteral("/Vorn/Vorn.ini"))) << backend.fileName().toStdString();
}

}  // namespace

}  // namespace vorn
