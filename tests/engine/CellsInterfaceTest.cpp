/*
 * Checks how a text such as "book//sheet" is turned into a Sheet, and how two optional texts for
 * rewriting that reference are filled or cleared. The bridge's own sheets, the application's open
 * workbooks and the book's file are the three sources, each faked so that a test can set its
 * answer and read back what it was asked. A sheet found in an open workbook ends the search before
 * a file is read.
 */
#include "RecordingCellsInterface.h"
#include "engine/ApplicationServices.h"
#include "engine/Sheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorn {

namespace {

// Sheets are only compared by address here; they are never set up.
struct NamedSheet {
    Sheet sheet;
    explicit NamedSheet(const char* name) { sheet.name = name; }
};

struct FakeApplication : ApplicationServices {
    Sheet* sheet = nullptr;
    std::optional<std::string> bookName;
    std::string asked;
    std::optional<std::string> getSheet(Sheet*& out, const std::string& sheetName, const std::string& book) override {
        // Stays empty until the first call, so an empty text proves that the application was not
        // consulted.
        asked = sheetName + "|" + book;
        out = sheet;
        return bookName;
    }
};

struct GetSheetTest : ::testing::Test {
    RecordingCellsInterface bridge;
    FakeApplication app;
    // Both outputs start out filled, so finding them empty shows that the call cleared them and
    // did not just leave them alone.
    std::optional<std::string> first = "stale";
    std::optional<std::string> second = "stale";
    GetSheetTest() { ApplicationServices::setCurrent(&app); }
    // The current application is a shared pointer to this fixture's member; resetting it here,
    // while app still exists, keeps later tests from following a dangling one.
    ~GetSheetTest() override { ApplicationServices::setCurrent(nullptr); }
    Sheet* get(const char* text) { return bridge.getSheet(text, "ignored", "ignored", &first, &second); }
};

TEST_F(GetSheetTest, OwnSheetByName) {
    NamedSheet costs("Costs");
    bridge.sheetsByName["Costs"] = &costs.sheet;
    EXPECT_EQ(get("Costs"), &costs.sheet);
    EXPECT_EQ(get("//Costs"), &costs.sheet);  // a leading double slash is skipped
    EXPECT_FALSE(first.has_value());
    EXPECT_FALSE(second.has_value());
}

TEST_F(GetSheetTest, UnknownPlainNameGivesNullAndClearsTheOutputs) {
    EXPECT_EQ(get("Nowhere"), nullptr);
    EXPECT_FALSE(first.has_value());
    EXPECT_FALSE(second.has_value());
    EXPECT_TRUE(app.asked.empty());
    EXPECT_TRUE(bridge.fileReads.empty());
}

TEST_F(GetSheetTest, ThreePartNameGivesNull) {
    EXPECT_EQ(get("a//b//c"), nullptr);
    EXPECT_TRUE(app.asked.empty());
    EXPECT_TRUE(bridge.fileReads.empty());
}

TEST_F(GetSheetTest, OwnSheetUnderAnotherNameGivesRewritingTexts) {
    NamedSheet renamed("Costs 2024");
    // The lookup takes the text as written, but the rewriting texts use the tidied path, without
    // "/.". second quotes the sheet name that was asked for, first the name the sheet has now.
    bridge.sheetsByName["/books/./plan.vorn//Costs"] = &renamed.sheet;
    EXPECT_EQ(get("/books/./plan.vorn//Costs"), &renamed.sheet);
    EXPECT_EQ(second, "[/books/plan.vorn]\"Costs\"");
    EXPECT_EQ(first, "[/books/plan.vorn]\"Costs 2024\"");

    // The same name, or no outputs wanted: nothing to rewrite.
    NamedSheet same("Costs");
    bridge.sheetsByName["/b.vorn//Costs"] = &same.sheet;
    EXPECT_EQ(get("/b.vorn//Costs"), &same.sheet);
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(bridge.getSheet("/books/./plan.vorn//Costs", nullptr, nullptr, nullptr, &second), &renamed.sheet);
    EXPECT_FALSE(second.has_value());
}

TEST_F(GetSheetTest, SheetOfAnOpenWorkbook) {
    NamedSheet linked("Totals");
    app.sheet = &linked.sheet;
    app.bookName = "/home/u/Plan.vorn";
    EXPECT_EQ(get("Plan.vorn//Totals"), &linked.sheet);
    EXPECT_EQ(app.asked, "Totals|Plan.vorn");
    // second holds the book as asked for, first the name the application answered with.
    EXPECT_EQ(second, "[Plan.vorn]");
    EXPECT_EQ(first, "[/home/u/Plan.vorn]");
    EXPECT_TRUE(bridge.fileReads.empty());

    // Matched by path: no texts.
    app.bookName.reset();
    EXPECT_EQ(get("/home/u/Plan.vorn//Totals"), &linked.sheet);
    EXPECT_FALSE(first.has_value());
}

TEST_F(GetSheetTest, SheetReadFromTheBooksFile) {
    NamedSheet fromFile("Totals");
    bridge.sheetFromFile = &fromFile.sheet;
    bridge.nameFromFile = "Plan";
    // The ".." cancels "x", and the resulting path serves both the file read and second.
    EXPECT_EQ(get("/data/x/../Plan.vorn//Totals"), &fromFile.sheet);
    ASSERT_EQ(bridge.fileReads.size(), 1u);
    EXPECT_EQ(bridge.fileReads[0], "Totals|/data/Plan.vorn");
    EXPECT_EQ(second, "[/data/Plan.vorn]");
    EXPECT_EQ(first, "[Plan]");

    // Without application services the file is still tried.
    ApplicationServices::setCurrent(nullptr);
    bridge.sheetFromFile = nullptr;
    bridge.nameFromFile.reset();
    EXPECT_EQ(get("a//b"), nullptr);
    EXPECT_EQ(bridge.fileReads.size(), 2u);
}

TEST(StandardizedBookPath, ResolvesDotsAndSlashes) {
    EXPECT_EQ(standardizedBookPath("/a/./b//c/"), "/a/b/c");
    EXPECT_EQ(standardizedBookPath("/a/b/../c.vorn"), "/a/c.vorn");
    EXPECT_EQ(standardizedBookPath("rel/x"), "rel/x");
    // The root keeps its slash, although a trailing slash is dropped after other names.
    EXPECT_EQ(standardizedBookPath("/"), "/");
    EXPECT_EQ(standardizedBookPath(""), "");
}

}  // namespace

}  // namespace vorn
