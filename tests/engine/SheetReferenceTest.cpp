// Typed references that may name a sheet: which sheet key and corners a
// text resolves to, and what is refused.

#include "RecordingCellsInterface.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "engine/SheetReference.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

namespace {

// The sheet keys differ from each other and from 0, which is what a reference to another workbook
// or a call without a sheet gives. kUntouched is put in before a call, so finding it afterwards
// shows that the key was not written.
constexpr std::uint16_t kOwnKey = 7;
constexpr std::uint16_t kSalesKey = 12;
constexpr std::uint16_t kOddKey = 13;
constexpr std::uint16_t kUntouched = 999;

std::string text(CellAddress a) { return a.isNone() ? "none" : RecordingCellsInterface::cellText(a); }

// Only own gets the bridge: named sheets are looked up through the workbook of the sheet in which
// the reference is typed.
struct SheetReferenceTest : ::testing::Test {
    RecordingCellsInterface bridge;
    Sheet own, sales, odd;

    SheetReferenceTest() {
        for (Sheet* s : {&own, &sales, &odd}) s->init();
        own.bridge = &bridge;
        own.setSheetKey(kOwnKey);
        sales.setSheetKey(kSalesKey);
        odd.setSheetKey(kOddKey);
        bridge.sheetsByName["Sales"] = &sales;
        bridge.sheetsByName["Q1!::x"] = &odd;
    }
    ~SheetReferenceTest() override {
        for (Sheet* s : {&own, &sales, &odd}) s->free();
    }
};

// One typed text with the expected result. The corners are spelled as text() gives them, with
// "none" for a missing one, and key is the value expected after the call.
struct AddressCase {
    const char* text;
    int result;
    std::uint16_t key;
    const char* first;
    const char* second;
};

}  // namespace

TEST_F(SheetReferenceTest, TypedReferencesResolveToCornersAndASheetKey) {
    const AddressCase cases[] = {
        {"\"Sales\"!A1:B5", kReferenceResolved, kSalesKey, "A1", "B5"},
        {"\"Sales\"::C3", kReferenceResolved, kSalesKey, "C3", "none"},
        {"  \"Sales\"!$A$1..B2", kReferenceResolved, kSalesKey, "$A$1", "B2"},
        {"A1", kReferenceResolved, kOwnKey, "A1", "none"},
        {"A1:B5", kReferenceResolved, kOwnKey, "A1", "B5"},
        // A sheet name may hold the separators themselves.
        {"\"Q1!::x\"!D4", kReferenceResolved, kOddKey, "D4", "none"},
        // Not this workbook: reported apart, with the range read and key 0.
        {"[/books/plan.vorn]\"Sales\"!A1:B2", kReferenceOtherWorkbook, 0, "A1", "B2"},
        {"[/a!b/c::d]\"Sales\"!A1", kReferenceOtherWorkbook, 0, "A1", "none"},
        {"[/books/plan.vorn]A1", kReferenceOtherWorkbook, 0, "A1", "none"},
        // Refused: both corners no cell, the key as it was.
        {"Sales!A1", kReferenceNotValid, kUntouched, "none", "none"},
        {"\"Sales!A1", kReferenceNotValid, kUntouched, "none", "none"},
        {"\"Costs\"!A1", kReferenceNotValid, kUntouched, "none", "none"},
        {"\"sales\"!A1", kReferenceNotValid, kUntouched, "none", "none"},
        {"\"Sales\"!", kReferenceNotValid, kUntouched, "none", "none"},
        {"\"Sales\"!total", kReferenceNotValid, kUntouched, "none", "none"},
        {"[/books/plan.vorn]\"Sales\"!x", kReferenceNotValid, kUntouched, "none", "none"},
        {"", kReferenceNotValid, kUntouched, "none", "none"},
        {"hello", kReferenceNotValid, kUntouched, "none", "none"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Both corners start as a real cell, so "none" after a refusal proves that the call
        // cleared them rather than left them alone.
        CellAddress first = makeAddress(1, 1), second = makeAddress(1, 1);
        std::uint16_t key = kUntouched;
        EXPECT_EQ(isValidAddress(c.text, first, second, key, &own), c.result);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(text(first), c.first);
        EXPECT_EQ(text(second), c.second);
    }
}

TEST_F(SheetReferenceTest, TextsOver890CharactersAreRefusedUnread) {
    CellAddress first, second;
    std::uint16_t key = kUntouched;
    // 888 blanks and the two characters of A1 make 890, the longest text accepted. One more blank
    // makes 891 and is refused, although the reference in it is the same.
    const std::string fits = std::string(888, ' ') + "A1";
    EXPECT_EQ(isValidAddress(fits, first, second, key, &own), kReferenceResolved);
    EXPECT_EQ(key, kOwnKey);

    key = kUntouched;
    EXPECT_EQ(isValidAddress(" " + fits, first, second, key, &own), kReferenceNotValid);
    EXPECT_TRUE(first.isNone());
    EXPECT_TRUE(second.isNone());
    EXPECT_EQ(key, kUntouched);

    // Characters are counted, not bytes: a sheet name of 885 two-byte
    // characters makes a text of 890.
    std::string name;
    for (int i = 0; i < 885; ++i) name += "\xC3\xA9";
    bridge.sheetsByName[name] = &sales;
    // The quotes, the exclamation mark and A1 add 5 characters to the 885 of the name, so the text
    // has 890 characters in 1775 bytes. With A10 it has 891 and is refused.
    EXPECT_EQ(isValidAddress("\"" + name + "\"!A1", first, second, key, &own), kReferenceResolved);
    EXPECT_EQ(key, kSalesKey);
    EXPECT_EQ(isValidAddress("\"" + name + "\"!A10", first, second, key, &own), kReferenceNotValid);
}

TEST_F(SheetReferenceTest, AWorkbookIsNeededToFindANamedSheet) {
    Sheet lone;
    lone.init();
    lone.setSheetKey(3);
    CellAddress first, second;
    std::uint16_t key = kUntouched;
    // lone has no bridge, so there is nowhere to look up the name. A plain reference needs no
    // lookup and takes the key of the sheet passed in.
    EXPECT_EQ(isValidAddress("\"Sales\"!A1", first, second, key, &lone), kReferenceNotValid);
    EXPECT_EQ(isValidAddress("B2", first, second, key, &lone), kReferenceResolved);
    EXPECT_EQ(key, 3);
    // Without a sheet the corner still resolves, and the key is set to 0 instead of keeping the 3
    // from the call before.
    EXPECT_EQ(isValidAddress("B2", first, second, key, nullptr), kReferenceResolved);
    EXPECT_EQ(key, 0);
    // The fixture frees only its own three sheets, so this one has to be freed here.
    lone.free();
}

TEST_F(SheetReferenceTest, TheSheetPartAloneIsReadFrom16BitText) {
    std::uint16_t key = kUntouched;
    // The blank and the tab before the opening quote are skipped, as in the 8-bit texts above.
    EXPECT_EQ(isValidReference(u" \t\"Sales\"!A1", &own, key), kReferenceResolved);
    EXPECT_EQ(key, kSalesKey);
    key = kUntouched;
    EXPECT_EQ(isValidReference(u"[book]\"Sales\"!A1", &own, key), kReferenceOtherWorkbook);
    EXPECT_EQ(key, 0);
    key = kUntouched;
    // Three refusals in a row share one key check at the end: a name without its closing quote, a
    // name without its opening quote, and a null text. None of them may write the key.
    EXPECT_EQ(isValidReference(u"\"Sales", &own, key), kReferenceNotValid);
    EXPECT_EQ(isValidReference(u"Sales\"!A1", &own, key), kReferenceNotValid);
    EXPECT_EQ(isValidReference(nullptr, &own, key), kReferenceNotValid);
    EXPECT_EQ(key, kUntouched);
}

}  // namespace vorn
