/*
 * Checks how a value continues into the next one of its series, for texts, numbers and dates, and
 * how the step for numbers and dates is asked for. Texts go through a generator object, since
 * their result depends on the table it has loaded, while the number and date steps are static and
 * need no table. The tests load either the table in the source tree or small ones written to the
 * temporary directory. The last test works on the program-wide generator and frees it again, so no
 * state is left for other tests.
 */
#include "StepAnswers.h"

#include "engine/NextManager.h"
#include "platform/foundation/CalendarDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace vorn {

namespace {

// Loads the table from the source tree, so the expectations that use it also check the entries of
// that file.
NextManager shippedGenerator() {
    NextManager generator;
    generator.init(std::filesystem::path(VORN_SOURCE_DIR) / "Resources" / "Next.strings");
    return generator;
}

// The stream is a temporary that is closed at the end of its statement, so the file is complete
// before its path is returned. An earlier file of the same name is overwritten.
std::filesystem::path writeTable(const char* name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(NextManager, TextsContinueTheirSeries) {
    const NextManager generator = shippedGenerator();
    const struct {
        const char* text;
        const char* next;
    } cases[] = {
        {"Item", "Item1"},
        {"Item 7", "Item 8"},
        {"Item 7 of 10", "Item 8 of 10"},
        {"Step 2.5", "Step 3.5"},
        // Every digit of a long number, never six significant ones.
        {"Invoice 1234567", "Invoice 1234568"},
        {"Ref 12345678901", "Ref 12345678902"},
        {"Q1", "Q2"},
        {"Q4", "Q1"},
        {"Qtr3", "Qtr4"},
        {"Sales Q4 1999", "Sales Q1 2000"},
        {"Q4/99", "Q1/100"},
        {"Q4)", "Q1)"},
        {"q2", "q3"},
        {"Q5", "Q6"},
        // A blank after a leading Qtr makes it no quarter text.
        {"Qtr 4", "Qtr 5"},
        {"Sales Qtr 4 2001", "Sales Qtr 1 2002"},
        // The table, whatever the case it was typed in; its entries wrap.
        {"Monday", "Tuesday"},
        {"MON", "Tue"},
        {"saturday", "Sunday"},
        {"Dec", "Jan"},
        {"December", "January"},
        {"may", "June"},
        {"", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(generator.getNextString(c.text), c.next) << c.text;
}

TEST(NextManager, NumbersAndDatesStepByTheirOperation) {
    EXPECT_EQ(NextManager::getNextNumber(5, kNextMultiply, 2), 10);
    EXPECT_EQ(NextManager::getNextNumber(5, kNextAdd, 2), 7);
    // An operation that is neither multiply nor add steps by one and ignores the amount: 5 gives
    // 6, not 7.
    EXPECT_EQ(NextManager::getNextNumber(5, 3, 2), 6);

    const double start = CalendarDate::fromFields(2024, 1, 31, 12, 0, 0).serial();
    // Serials count seconds, so dividing by 86400 gives days.
    const auto days = [&](std::optional<double> d) { return (*d - start) / 86400.0; };
    // One and a half weeks are 10.5 days, cut to 10: the fraction is dropped after the change to
    // days, as cutting 1.5 to one week first would give 7.
    EXPECT_DOUBLE_EQ(days(NextManager::getNextDate(start, kNextWeeks, 1.5)), 10);
    EXPECT_DOUBLE_EQ(days(NextManager::getNextDate(start, kNextDays, 2.9)), 2);
    // An interval is added in seconds as it stands; unlike the other steps it keeps its fraction,
    // so 0.5 moves the date by half a second.
    EXPECT_DOUBLE_EQ(*NextManager::getNextDate(start, kNextInterval, 90) - start, 90);
    EXPECT_DOUBLE_EQ(*NextManager::getNextDate(start, kNextInterval, 0.5) - start, 0.5);
    // Two months on from 31 January, with the increment truncated.
    const CalendarFields months = CalendarDate(*NextManager::getNextDate(start, kNextMonths, 2.9)).fields();
    EXPECT_EQ(months.month, 3);
    EXPECT_EQ(months.day, 31);
    EXPECT_EQ(CalendarDate(*NextManager::getNextDate(start, kNextYears, 1)).fields().year, 2025);
    EXPECT_DOUBLE_EQ(*NextManager::getNextDate(start, kNextHours, 3) - start, 3 * 3600.0);
    EXPECT_DOUBLE_EQ(*NextManager::getNextDate(start, kNextMinutes, 3) - start, 180.0);
    EXPECT_DOUBLE_EQ(*NextManager::getNextDate(start, kNextSeconds, 3.7) - start, 3.0);

    // An unknown operation, an amount that is not a number and a step too large for a date all
    // give no value, so callers have to check before they use the result.
    EXPECT_FALSE(NextManager::getNextDate(start, 8, 1).has_value());
    EXPECT_FALSE(NextManager::getNextDate(start, -1, 1).has_value());
    EXPECT_FALSE(NextManager::getNextDate(start, kNextDays, std::nan("")).has_value());
    EXPECT_FALSE(NextManager::getNextDate(start, kNextDays, 1e12).has_value());
}

TEST(NextManager, PanelsAnswerThroughTheProviderAndCancelGivesMinusOne) {
    const NextManager generator;
    // Starts at a value no panel returns, so the check below fails if the call leaves it
    // untouched.
    int op = 99;
    double amount = 0;
    // Without panels, their first choices.
    generator.getNumInfo(op, amount);
    EXPECT_EQ(op, kNextAdd);
    EXPECT_EQ(amount, 1.0);
    generator.getDateInfo(op, amount);
    EXPECT_EQ(op, kNextDays);

    // The generator is not told about this object: creating it is enough for the panels to answer
    // from it. Cancelling then holds for both panels, whatever operation and amount are set.
    StepAnswers answers;
    answers.numberOp = kNextMultiply;
    answers.numberAmount = 3;
    generator.getNumInfo(op, amount);
    EXPECT_EQ(op, kNextMultiply);
    EXPECT_EQ(amount, 3.0);
    answers.cancel = true;
    generator.getDateInfo(op, amount);
    EXPECT_EQ(op, kNextCancelled);
    generator.getNumInfo(op, amount);
    EXPECT_EQ(op, kNextCancelled);
}

TEST(NextManager, PanelsRefuseAmountsTheyCannotStepBy) {
    const double inf = std::numeric_limits<double>::infinity();
    // The limits differ: 1e300 is already too large for a date step, while the number check is
    // tried at 1e306. Zero, negative and very small amounts are accepted by both.
    for (double bad : {std::nan(""), inf, -inf, 1e300}) EXPECT_FALSE(NextManager::acceptsDateAmount(bad)) << bad;
    for (double bad : {std::nan(""), inf, -inf, 1e306}) EXPECT_FALSE(NextManager::acceptsNumberAmount(bad)) << bad;
    for (double good : {0.0, 1.0, -7.0, 0.0000001, 1e6}) {
        EXPECT_TRUE(NextManager::acceptsDateAmount(good)) << good;
        EXPECT_TRUE(NextManager::acceptsNumberAmount(good)) << good;
    }
}

TEST(NextManager, AMissingOrDamagedTableLeavesItEmpty) {
    NextManager generator;
    generator.init(writeTable("vorn-next-good.strings", "\"jan\" = \"Feb\";\n"));
    EXPECT_EQ(generator.getNextString("Jan"), "Feb");
    // The closing quote is absent, so the table cannot be read. The entries loaded before must go
    // as well: "Jan" then gets a 1 at its end and no longer gives "Feb".
    generator.init(writeTable("vorn-next-bad.strings", "\"jan\" = \"Feb\n"));
    EXPECT_TRUE(generator.sequences().empty());
    EXPECT_EQ(generator.getNextString("Jan"), "Jan1");
    generator.init(std::filesystem::temp_directory_path() / "vorn-no-such-table.strings");
    EXPECT_TRUE(generator.sequences().empty());
}

TEST(NextManager, TheProgramsGeneratorIsMadeOnceAndFreed) {
    // Before initNext() there is still a generator to ask, but it has no table, so a weekday is
    // continued like any other text.
    EXPECT_EQ(currentSeqGen().getNextString("Monday"), "Monday1");
    initNext(std::filesystem::path(VORN_SOURCE_DIR) / "Resources" / "Next.strings");
    ASSERT_NE(seqGen, nullptr);
    EXPECT_EQ(currentSeqGen().getNextString("Monday"), "Tuesday");
    freeNext();
    EXPECT_EQ(seqGen, nullptr);
}

}  // namespace vorn
