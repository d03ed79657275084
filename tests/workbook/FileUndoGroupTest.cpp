/*
 * Checks that fileUndoGroup leaves a MiscUndoManager just as startUndo, registerRecord and
 * commitUndo called by hand would. A scenario runs on a new manager with the way of filing passed
 * in as a function, so the same steps go through both ways. observe then reads counts and names,
 * undoes once to see which records run, and the two results are compared whole. Four scenarios are
 * also checked against fixed expectations, since two equal results could both be wrong.
 */
#include "platform/foundation/NotificationCenter.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/MiscUndoManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorn {

namespace {

// What a history shows after a scenario, and what one undo of it runs.
struct Observed {
    std::size_t undos = 0;
    std::size_t redos = 0;
    std::optional<std::string> undoName;
    std::optional<std::string> redoName;
    std::vector<std::string> ranOnUndo;
    // The defaulted comparison takes in new fields by itself; PrintTo has to be extended by hand.
    bool operator==(const Observed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Observed.
void PrintTo(const Observed& o, std::ostream* out) {
    *out << o.undos << " to undo (" << o.undoName.value_or("none") << "), " << o.redos << " to redo ("
         << o.redoName.value_or("none") << "), undo ran";
    for (const std::string& step : o.ranOnUndo) *out << ' ' << step;
}

// Files a group of one record, either through the three calls by hand or
// through the helper.
using FileOne = std::function<void(MiscUndoManager&, const std::string& name, UndoRecord)>;

void byHand(MiscUndoManager& undo, const std::string& name, UndoRecord record) {
    undo.startUndo("Undo " + name, "Redo " + name);
    undo.registerRecord(std::move(record));
    undo.commitUndo();
}

void byHelper(MiscUndoManager& undo, const std::string& name, UndoRecord record) {
    fileUndoGroup(undo, "Undo " + name, "Redo " + name, std::move(record));
}

struct Scenario {
    const char* what;
    std::function<void(MiscUndoManager&, std::vector<std::string>& ran, const FileOne& file)> run;
};

// The last test picks rows 1 to 4 by index, so a new scenario belongs at the end.
const Scenario scenarios[] = {
    {"plain", [](MiscUndoManager& undo, std::vector<std::string>& ran, const FileOne& file) {
         file(undo, "Paste", [&ran] { ran.push_back("paste"); });
     }},
    {"null record", [](MiscUndoManager& undo, std::vector<std::string>&, const FileOne& file) {
         file(undo, "Nothing", UndoRecord());
     }},
    {"registration disabled", [](MiscUndoManager& undo, std::vector<std::string>& ran, const FileOne& file) {
         undo.disableUndoRegistration();
         file(undo, "Move", [&ran] { ran.push_back("move"); });
         undo.reenableUndoRegistration();
     }},
    {"a group already open", [](MiscUndoManager& undo, std::vector<std::string>& ran, const FileOne& file) {
         // This group is still open when file starts its own. The later undo is expected to carry
         // the name "Undo Sort" and to run "sort" without "open".
         undo.startUndo("Undo Open", "Redo Open");
         undo.registerRecord([&ran] { ran.push_back("open"); });
         file(undo, "Sort", [&ran] { ran.push_back("sort"); });
     }},
    {"a redo waiting, and nothing to file", [](MiscUndoManager& undo, std::vector<std::string>& ran,
                                              const FileOne& file) {
         file(undo, "Cut", [&ran] { ran.push_back("cut"); });
         // The reverse records its own reverse, so the undo leaves a redo.
         file(undo, "Fill", [&undo, &ran, &file] {
             ran.push_back("fill");
             file(undo, "Fill", [&ran] { ran.push_back("refill"); });
         });
         undo.undo();
         // Drops the "fill" that this undo ran, so that ran ends up with just what the undo in
         // observe runs.
         ran.clear();
         undo.disableUndoRegistration();
         // No record is taken here, yet the group is started and committed. That is expected to
         // bring the redo count from 1 to 0 while "Undo Cut" stays on top.
         file(undo, "Clear", [&ran] { ran.push_back("clear"); });
         undo.reenableUndoRegistration();
     }},
};

Observed observe(const Scenario& scenario, const FileOne& file) {
    NotificationCenter center;
    MiscUndoManager undo(&center);
    Observed seen;
    scenario.run(undo, seen.ranOnUndo, file);
    // Counts and names are read before the undo below, which changes them. The records write into
    // seen.ranOnUndo by reference, so seen must outlive that undo.
    seen.undos = undo.numberOfUndos();
    seen.redos = undo.numberOfRedos();
    seen.undoName = undo.undoName();
    seen.redoName = undo.redoName();
    undo.undo();
    return seen;
}

TEST(FileUndoGroup, FilesOneGroupWithItsTitlesAndRecordsInTheirOrder) {
    NotificationCenter center;
    MiscUndoManager undo(&center);
    std::vector<std::string> ran;
    // Two records in one group: a single undo runs both, in the order they were passed and not
    // reversed.
    fileUndoGroup(undo, "Undo Add Sheet", "Redo Add Sheet", [&ran] { ran.push_back("select"); },
                  [&ran] { ran.push_back("remove"); });
    EXPECT_EQ(undo.numberOfUndos(), 1u);
    EXPECT_EQ(undo.undoName(), "Undo Add Sheet");
    undo.undo();
    EXPECT_EQ(ran, (std::vector<std::string>{"select", "remove"}));
    EXPECT_EQ(undo.numberOfUndos(), 0u);
}

TEST(FileUndoGroup, DoesWhatTheThreeCallsDoInEveryCase) {
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        EXPECT_EQ(observe(scenario, byHelper), observe(scenario, byHand));
    }
    // The cases show what they are meant to.
    EXPECT_EQ(observe(scenarios[1], byHelper), Observed{});
    EXPECT_EQ(observe(scenarios[2], byHelper), Observed{});
    const Observed open = observe(scenarios[3], byHelper);
    EXPECT_EQ(open.undoName, "Undo Sort");
    EXPECT_EQ(open.ranOnUndo, std::vector<std::string>{"sort"});
    const Observed redone = observe(scenarios[4], byHelper);
    EXPECT_EQ(redone.redos, 0u) << "the commit ended what could be redone";
    EXPECT_EQ(redone.undoName, "Undo Cut");
}

}  // namespace

}  // namespace vorn
