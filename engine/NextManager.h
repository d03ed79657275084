#pragma once
// The series generator: the rules for the next member of a series that the
// user has started (a text such as Q3 or Item 7, a number, a date) and the
// step the user chooses for numbers and dates. Smart fill asks it for the
// step; the formula function NEXT asks it for each next value.
//
// The step panels belong to the user interface, which installs a
// StepProvider at launch; tests install one that answers without a window.
// One generator serves the whole program: `seqGen`, made by initNext.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vorn {

// Date steps: the field the amount is added to.
enum NextDateOp : int {
    kNextYears = 0,
    kNextMonths = 1,
    kNextWeeks = 2,
    kNextDays = 3,
    kNextHours = 4,
    kNextMinutes = 5,
    kNextSeconds = 6,
    kNextInterval = 7,  // the amount as elapsed seconds, fraction kept
};

// Number steps; any other code adds 1.
enum NextNumberOp : int {
    kNextAdd = 0,
    kNextMultiply = 1,
};

// What a step panel answers with when it is cancelled.
inline constexpr int kNextCancelled = -1;

// Asks the user for a step. Each returns false when the user cancelled;
// otherwise op and amount hold the choice.
class StepProvider {
public:
    virtual ~StepProvider();
    virtual bool dateStep(int& op, double& amount) = 0;
    virtual bool numberStep(int& op, double& amount) = 0;
};

class NextManager {
public:
    // The generator with an empty table.
    NextManager() = default;
    // Reads the "Next" string table (lower-case text, next member). A
    // missing or damaged table leaves the table empty and says so in the log.
    void init(const std::filesystem::path& table);
    void setStringSequences(std::map<std::string, std::string> table) { stringSequences = std::move(table); }
    const std::map<std::string, std::string>& sequences() const { return stringSequences; }

    // The next member after the text (see NextManager.cpp for the rules).
    std::string getNextString(const std::string& text) const;
    // op 0 value + increment, op 1 value x increment, any other value + 1.
    static double getNextNumber(double value, int op, double increment);
    // The date serial moved by the step; none for an op outside 0-7 or an
    // amount the calendar cannot take.
    static std::optional<double> getNextDate(double serial, int op, double increment);

    // The step panels, through the installed provider. A cancelled panel
    // gives op kNextCancelled. Without a provider the panels' own first
    // choices are the answer: add 1 for numbers, 1 day for dates.
    void getDateInfo(int& op, double& increment) const;
    void getNumInfo(int& op, double& increment) const;

    // Whether a panel takes the amount: finite, and small enough that the
    // step stays within what the calendar (dates) or a cell (numbers) holds.
    static bool acceptsDateAmount(double amount);
    static bool acceptsNumberAmount(double amount);

    // The panels. Null uninstalls; the provider must outlive its installation.
    static void setStepProvider(StepProvider* provider);
    static StepProvider* stepProvider();

private:
    std::map<std::string, std::string> stringSequences;
};

// The program's generator; null before initNext and after freeNext.
extern NextManager* seqGen;
// Makes seqGen from the table (called once when launching has finished).
void initNext(const std::filesystem::path& table);
void freeNext();
// The generator the formula function NEXT uses: seqGen, or one with an
// empty table while none was made.
const NextManager& currentSeqGen();

}  // namespace vorn
