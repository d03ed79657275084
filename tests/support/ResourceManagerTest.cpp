/*
 * Exercises the lookup of help texts, icons, cursors, strings and display formats, with three
 * kinds of source: no folder at all, the shipped folder, and temporary folders holding missing or
 * damaged files. A manager is built on a folder and then queried, so the temporary files are
 * written before it is constructed. Display formats get the closest look: patterns and names come
 * as two lists that are joined by index into a DisplayFormatTable, one formatter per pattern. The
 * last two tests change the shared manager and put the old pattern back before they check
 * anything.
 */
#include "support/CommandResourceTable.h"
#include "support/CursorResourceTable.h"
#include "support/ImageResource.h"
#include "support/ResourceManager.h"
#include "support/ResourceStrings.h"
#include "platform/kit/ResourceLocator.h"
#include "workbook/WorkbookDocument.h"

#include <gtest/gtest.h>

#include <QImageReader>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vorn {

namespace {

namespace fs = std::filesystem;

// A resource folder of the test's own, removed afterwards.
class TempResources {
public:
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not
    // a pointer to a literal. The path member copies the resulting name, which therefore outlives
    // the local buffer.
    TempResources() {
        char pattern[] = "/tmp/vorn-res-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempResources() { fs::remove_all(path_); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // manager built on the next line reads the whole text.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Builds a parenthesised list of numbered strings: count 3 with stem Number gives ("Number0",
// "Number1", "Number2"). The number in each string equals its index, which lets a test see which
// entry landed where.
std::string quotedList(int count, const std::string& stem) {
    std::string text = "(";
    for (int i = 0; i < count; ++i) text += (i ? ", \"" : "\"") + stem + std::to_string(i) + "\"";
    return text + ")";
}

// Uses EXPECT because the fatal ASSERT macros need a function returning void. When no folder is
// found the failure is recorded and the caller goes on with an empty path.
fs::path shippedResources() {
    const auto dir = resourceDirectory();
    EXPECT_TRUE(dir.has_value()) << "no Resources folder found beside the test or in the source tree";
    return dir.value_or(fs::path());
}

TEST(ResourceManager, HelpTextsByCommandIdAndTypeWord) {
    // Without a resource folder the help texts are still there, so they do not depend on any file.
    ResourceManager resources(std::nullopt);
    struct Case {
        unsigned command;
        const char* help;  // null: none
    } cases[] = {
        {1, "Copy selected data"},
        {0x01000001u, "Copy selected data"},  // variable-target flag is not part of the id
        {0x04000000u | 29u, "Save the current worksheet"},
        {231, "Quickhelp Preferences"},
        {70, "Open font panel"},
        {72, "Remove border from selection"},
        {225, "Script Preferences"},
        {227, "Key Preferences"},
        {0, nullptr},
        {0x08000000u, nullptr},  // a blank command carries no id
        {71, nullptr},
        {226, nullptr},
        {232, nullptr},
        {0xffffu, nullptr},
    };
    for (const Case& c : cases) {
        const char* help = resources.getHelp(c.command);
        if (c.help)
            EXPECT_STREQ(help, c.help) << c.command;
        else
            EXPECT_EQ(help, nullptr) << c.command;
    }
    EXPECT_NE(resources.getHelp(65), nullptr);
    // One more than the highest id, 231, and not the number of commands: 0, 71 and 226 are counted
    // although they have no row, and 232 - 3 = 229 rows remain.
    EXPECT_EQ(resources.numIcons(), 232);
}

TEST(ResourceManager, IconsAreReadOnceAndOnlyForCommandsOfTheTable) {
    ResourceManager resources(shippedResources());
    const QImage* copy = resources.getIcon(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isNull());
    // The same address on a second call shows that the image is kept and not read again. The
    // flagged id on the next line must reach that same entry, so the flag has to be dropped before
    // the lookup.
    EXPECT_EQ(resources.getIcon(1), copy);
    EXPECT_EQ(resources.getIcon(0x01000001u), copy);
    for (unsigned id : {0u, 71u, 226u, 232u, 0x08000000u}) EXPECT_EQ(resources.getIcon(id), nullptr) << id;
    EXPECT_NE(resources.getIcon(231), nullptr);
}

TEST(ResourceManager, EveryImageTheTablesNameIsShippedAndLoads) {
    const fs::path dir = shippedResources();
    int rows = 0;
    // ASSERT inside the lambda leaves only the lambda, so a missing file ends the checks of its
    // own row and the remaining rows are still visited. The count goes up first and stays right
    // even then.
    forEachCommandResource([&](const CommandResource& row) {
        ++rows;
        const auto path = resourcePathIn(dir, imageResourceName(row.iconFile));
        ASSERT_TRUE(path.has_value()) << row.iconFile;
        EXPECT_FALSE(QImageReader(QString::fromStdString(path->string())).read().isNull()) << row.iconFile;
    });
    EXPECT_EQ(rows, 229);  // ids 1..231 without 71 and 226
    for (int i = 0; i < kNumCursors; ++i)
        EXPECT_FALSE(loadImageResource(dir, cursorResource(i)->imageFile).isNull()) << cursorResource(i)->imageFile;
    for (const char* other : {"knob.tiff", "blankIcon.tiff", "greyImage.tiff", "whiteImage.tiff",
                              "AlignmentGrid-CrossHairs.tiff"})
        EXPECT_FALSE(loadImageResource(dir, other).isNull()) << other;
}

TEST(ResourceManager, CursorsCarryTheirHotSpots) {
    ResourceManager resources(shippedResources());
    // Each row is a cursor id followed by the x and y of its hot spot within the 16 by 16 image.
    // Ids run from 0 to 5, and the checks after the loop try the nearest id on either side.
    const struct {
        int id, x, y;
    } spots[] = {{0, 2, 8}, {1, 8, 8}, {2, 8, 8}, {3, 8, 1}, {4, 6, 6}, {5, 6, 6}};
    for (const auto& s : spots) {
        const QCursor* cursor = resources.getCursor(s.id);
        ASSERT_NE(cursor, nullptr) << s.id;
        EXPECT_EQ(cursor->hotSpot(), QPoint(s.x, s.y)) << s.id;
        EXPECT_EQ(cursor->pixmap().size(), QSize(16, 16)) << s.id;
        EXPECT_EQ(resources.getCursor(s.id), cursor);
    }
    EXPECT_EQ(resources.getCursor(-1), nullptr);
    EXPECT_EQ(resources.getCursor(6), nullptr);
}

TEST(ResourceManager, MissingImagesAreSkippedQuietly) {
    TempResources empty;
    ResourceManager resources(empty.path());
    EXPECT_EQ(resources.getIcon(1), nullptr);
    // Asked twice on purpose: a lookup that has already failed must answer null again.
    EXPECT_EQ(resources.getIcon(1), nullptr);
    EXPECT_EQ(resources.getCursor(0), nullptr);
    EXPECT_STREQ(resources.getHelp(1), "Copy selected data");

    // A file of the right name that is no image is as good as missing.
    TempResources damaged;
    damaged.write("edit.copy.png", "not a picture");
    ResourceManager other(damaged.path());
    EXPECT_EQ(other.getIcon(1), nullptr);
}

TEST(ResourceManager, StringsByKeyFallBackToTheKey) {
    ResourceManager shipped(shippedResources());
    EXPECT_EQ(shipped.getString("Mode0"), "Any");
    EXPECT_EQ(shipped.getString("Mode2"), "Number");
    EXPECT_EQ(shipped.getString("Mode9"), "Mode9");
    EXPECT_EQ(shipped.getString(""), "");

    ResourceManager none(std::nullopt);
    EXPECT_EQ(none.getString("Mode0"), "Mode0");

    TempResources damaged;
    // The closing quote is missing, so the value runs to the end of the file and no entry for
    // Mode0 results; the key itself comes back.
    damaged.write("Strings.strings", "\"Mode0\" = \"unterminated;");
    ResourceManager fromDamaged(damaged.path());
    EXPECT_EQ(fromDamaged.getString("Mode0"), "Mode0");
}

TEST(ResourceManager, BuiltInDisplayFormatsMakeParallelLists) {
    ResourceManager resources(std::nullopt);
    DisplayFormatTable table;
    resources.getDefaultDisplayFormat(table);
    // Fatal, because the checks below index up to 36 and mean nothing on a shorter table.
    ASSERT_EQ(table.count(), 37);
    EXPECT_STREQ(table.nameAtIndex(0), "General");
    EXPECT_STREQ(table.patternAtIndex(0), "General");
    EXPECT_FALSE(table.formatterAtIndex(0)->isDateFormatter());
    EXPECT_TRUE(table.formatterAtIndex(15)->isDateFormatter());
    EXPECT_STREQ(table.nameAtIndex(28), "TEXT");
    EXPECT_FALSE(table.formatterAtIndex(28)->isDateFormatter());  // the name decides, not the pattern
    EXPECT_FALSE(table.formatterAtIndex(23)->isDateFormatter());  // "Number09"
    EXPECT_STREQ(table.patternAtIndex(36), "%Y/%m/%d %H:%M:%S %Z");
    for (int i = 0; i < 37; ++i) EXPECT_NE(table.formatterAtIndex(i), nullptr) << i;
}

// The table filled before the replacement keeps its old pattern, so a table holds its own patterns
// and does not look them up in the manager later. Indexes 37 and -1 lie just outside the valid
// range 0 to 36 and must change nothing, not even the count.
TEST(ResourceManager, ReplacedPatternsReachLaterWorkbooksOnly) {
    ResourceManager resources(std::nullopt);
    DisplayFormatTable before;
    resources.getDefaultDisplayFormat(before);
    resources.replaceFormat(15, "%Y-%m-%d");
    resources.replaceFormat(31, "#,##0.00 EUR");
    resources.replaceFormat(37, "ignored");
    resources.replaceFormat(-1, "ignored");
    DisplayFormatTable after;
    resources.getDefaultDisplayFormat(after);
    EXPECT_STREQ(before.patternAtIndex(15), "%d-%b-%Y");
    EXPECT_STREQ(after.patternAtIndex(15), "%Y-%m-%d");
    // The entry stays a date format because its name is unchanged, and its formatter is made from
    // the new pattern.
    EXPECT_TRUE(after.formatterAtIndex(15)->isDateFormatter());
    EXPECT_EQ(after.formatterAtIndex(15)->pattern(), "%Y-%m-%d");
    EXPECT_STREQ(after.patternAtIndex(31), "#,##0.00 EUR");
    EXPECT_EQ(after.count(), 37);
}

TEST(ResourceManager, UnevenDisplayFormatResourcesAreCutToTheShorterList) {
    {
        TempResources dir;
        // Only the patterns are supplied, 40 of them, while the names stay the 37 built-in ones.
        // The shorter list decides, so the patterns numbered 37 to 39 are dropped and index 36
        // pairs "0.0#36" with "Date09".
        dir.write("DisplayFormats.strings", quotedList(40, "0.0#"));
        ResourceManager resources(dir.path());
        EXPECT_EQ(resources.displayFormats().size(), 37u);
        EXPECT_EQ(resources.displayFormatNames().size(), 37u);
        DisplayFormatTable table;
        resources.getDefaultDisplayFormat(table);
        EXPECT_EQ(table.count(), 37);
        EXPECT_STREQ(table.patternAtIndex(39), nullptr);
        EXPECT_STREQ(table.patternAtIndex(36), "0.0#36");
        EXPECT_STREQ(table.nameAtIndex(36), "Date09");
        EXPECT_NE(table.formatterAtIndex(36), nullptr);
    }
    {
        TempResources dir;
        // The opposite case: 3 names against 37 built-in patterns leave 3 entries. Index 2 joins
        // the name from the file with the built-in third pattern, and index 3 has no formatter.
        dir.write("DisplayFormatsNames.strings", quotedList(3, "Number"));
        ResourceManager resources(dir.path());
        DisplayFormatTable table;
        resources.getDefaultDisplayFormat(table);
        EXPECT_EQ(table.count(), 3);
        EXPECT_STREQ(table.nameAtIndex(2), "Number2");
        EXPECT_STREQ(table.patternAtIndex(2), "0.00");
        EXPECT_EQ(table.formatterAtIndex(3), nullptr);
    }
}

TEST(ResourceManager, DamagedDisplayFormatResourcesFallBackToTheBuiltInList) {
    const char* damaged[] = {
        "( \"0\", \"0.00\"",       // unterminated
        "{ a = b; }",              // no array
        "( \"0\", ( \"x\" ) )",    // not all strings
        "()",                      // nothing in it
    };
    for (const char* text : damaged) {
        // Both files get the same damaged text, so each list has to fall back on its own. A
        // fallback to an empty list would show up as a size other than 37.
        TempResources dir;
        dir.write("DisplayFormats.strings", text);
        dir.write("DisplayFormatsNames.strings", text);
        ResourceManager resources(dir.path());
        EXPECT_EQ(resources.displayFormats().size(), 37u) << text;
        EXPECT_EQ(resources.displayFormatNames().front(), "General") << text;
    }
}

TEST(ResourceManager, EveryPatternGetsAFormatterWhateverElseTheResourcesHold) {
    // A workbook's table needs one formatter per pattern, so no resource
    // can stand in for the formatters.
    TempResources dir;
    dir.write("DisplayFormatters", "anything");
    dir.write("DisplayFormatters.strings", "( \"x\" )");
    ResourceManager resources(dir.path());
    DisplayFormatTable table;
    resources.getDefaultDisplayFormat(table);
    ASSERT_EQ(table.count(), 37);
    for (int i = 0; i < table.count(); ++i) EXPECT_NE(table.formatterAtIndex(i), nullptr) << i;
}

// Keeps the shipped files and the built-in lists in step: a format changed, added or moved in only
// one of them fails here.
TEST(ResourceManager, ShippedDisplayFormatTablesMatchTheBuiltInList) {
    ResourceManager shipped(shippedResources());
    ResourceManager builtIn(std::nullopt);
    EXPECT_EQ(shipped.displayFormats(), builtIn.displayFormats());
    EXPECT_EQ(shipped.displayFormatNames(), builtIn.displayFormatNames());
}

TEST(ResourceManager, SharedInstanceIsTheSourceOfNewWorkbookTables) {
    ResourceManager& shared = ResourceManager::shared();
    EXPECT_EQ(&ResourceManager::shared(), &shared);
    // A copy, not a reference, since the next line overwrites the entry it was read from.
    const std::string old = shared.displayFormats()[20];
    shared.replaceFormat(20, "%H.%M");
    DisplayFormatTable table;
    DisplayFormatTable::fillDefaults(table);
    // The shared manager serves the whole program, so the pattern is restored as soon as the table
    // is filled. Doing it ahead of the checks means that a failing one cannot leave the change
    // behind for other tests.
    shared.replaceFormat(20, old);
    EXPECT_EQ(table.count(), static_cast<int>(shared.displayFormats().size()));
    EXPECT_STREQ(table.patternAtIndex(20), "%H.%M");
}

TEST(ResourceManager, ANewWorkbookTakesTheLaunchPatterns) {
    ResourceManager& shared = ResourceManager::shared();
    const std::string old = shared.displayFormats()[15];
    shared.replaceFormat(15, "%d.%m.%Y");
    // Constructed between the two replacements, so it picks up the temporary pattern. The checks
    // run after the old one is back and so also show that the workbook is not affected by later
    // changes.
    WorkbookDocument book;
    shared.replaceFormat(15, old);
    ASSERT_EQ(book.displayFormats.count(), 37);
    EXPECT_STREQ(book.displayFormats.patternAtIndex(15), "%d.%m.%Y");
    EXPECT_TRUE(book.displayFormats.formatterAtIndex(15)->isDateFormatter());
    EXPECT_STREQ(book.displayFormats.nameAtIndex(0), "General");
}

}  // namespace

}  // namespace vorn
