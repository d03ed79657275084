/*
 * Checks the undo manager's history, menu titles and notifications by driving it with small
 * commands. A command opens a group, registers records, commits and then makes its change; undo
 * and redo replay the newest group on their side. Groups committed during an undo go to redo, and
 * those committed during a redo go back to undo, which is why Document needs only one method for
 * both directions. The fixture ties the manager to a menu that remembers what it was last told, so
 * titles and enabled states can be checked beside the counts.
 */
#include "platform/foundation/NotificationCenter.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/UndoMenuTitles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace {

class MenuTitles : public UndoMenuTitles {
public:
    void setUndoTitle(const std::string& title) override { undoTitle = title; }
    void setRedoTitle(const std::string& title) override { redoTitle = title; }
    void setUndoEnabled(bool enabled) override { undoEnabled = enabled; }
    void setRedoEnabled(bool enabled) override { redoEnabled = enabled; }

    std::string undoTitle, redoTitle;
    // Both start true, so a false seen later must have been set by the manager.
    bool undoEnabled = true, redoEnabled = true;
};

// A document of one number, edited by commands that follow the undo
// protocol: save the old value, open a group, record the reverse, commit,
// then change. The reverse is the same command with the old value, so it
// records its own reverse when replayed.
class Document {
public:
    explicit Document(MiscUndoManager& undo) : undo_(undo) {}

    void set(int newValue, const std::string& name) {
        // Read before the change, because the record has to carry the former number: set(9) on a
        // value of 5 files a call to set(5).
        const int old = value;
        undo_.startUndo("Undo " + name, "Redo " + name);
        // Captures this, so the document must still exist when the group is replayed. Passing the
        // same name on keeps the titles stable through repeated undo and redo.
        undo_.registerRecord([this, old, name] { set(old, name); });
        undo_.commitUndo();
        value = newValue;
    }

    int value = 0;

private:
    MiscUndoManager& undo_;
};

class UndoFixture : public ::testing::Test {
protected:
    UndoFixture() {
        undo.setLevelsOfUndo(16);
        // The constructor body runs after all members are built, so menu can be handed over
        // although it is declared further down.
        undo.makeCurrent(&menu);
    }

    // Declaration order matters: the manager takes the center's address and doc keeps a reference
    // to the manager, so each is built after what it uses and destroyed before it.
    NotificationCenter center;
    MiscUndoManager undo{&center};
    MenuTitles menu;
    Document doc{undo};
};

TEST_F(UndoFixture, TheSeventeenthCommitDropsTheOldestLevel) {
    for (int i = 1; i <= 17; ++i) doc.set(i, "Step " + std::to_string(i));
    EXPECT_EQ(undo.numberOfUndos(), 16u);
    EXPECT_EQ(undo.undoName(), "Undo Step 17");
    for (int i = 0; i < 16; ++i) undo.undo();
    // The record of step n restores n - 1. Steps 2 to 17 are kept, so the sixteenth undo replays
    // step 2 and ends at 1, not 0.
    EXPECT_EQ(doc.value, 1) << "step 1's way back was dropped";
    EXPECT_EQ(undo.numberOfUndos(), 0u);
    EXPECT_EQ(undo.numberOfRedos(), 16u);
    EXPECT_EQ(menu.undoTitle, "Undo");
    EXPECT_FALSE(menu.undoEnabled);
}

TEST_F(UndoFixture, ALoweredLevelCountTakesOneGroupPerCommit) {
    for (int i = 1; i <= 10; ++i) doc.set(i, "Step");
    // Lowering the limit trims nothing by itself. The next commit adds one group and drops one, so
    // the count stays at 10 instead of falling to 4.
    undo.setLevelsOfUndo(4);
    EXPECT_EQ(undo.numberOfUndos(), 10u);
    doc.set(11, "Step");
    EXPECT_EQ(undo.numberOfUndos(), 10u);
}

TEST_F(UndoFixture, UndoAndRedoAlternateThroughTheCommandsOwnReverse) {
    doc.set(5, "Paste Value");
    doc.set(9, "Clear");
    EXPECT_EQ(menu.undoTitle, "Undo Clear");

    // Replays set(5) under the name Clear; the group that call commits is filed for redo and
    // brings back 9.
    undo.undo();
    EXPECT_EQ(doc.value, 5);
    EXPECT_EQ(undo.redoName(), "Redo Clear");
    EXPECT_EQ(menu.redoTitle, "Redo Clear");
    EXPECT_EQ(menu.undoTitle, "Undo Paste Value");
    EXPECT_TRUE(undo.validateMenuItem(UndoMenuItem::Redo));

    undo.undo();
    EXPECT_EQ(doc.value, 0);
    EXPECT_EQ(undo.numberOfRedos(), 2u);
    EXPECT_EQ(menu.undoTitle, "Undo");
    EXPECT_FALSE(undo.undoName().has_value());

    undo.redo();
    // Works only because the commit made inside the first redo leaves the remaining redo group
    // alone, unlike a plain commit.
    undo.redo();
    EXPECT_EQ(doc.value, 9);
    EXPECT_EQ(undo.numberOfRedos(), 0u);
    EXPECT_EQ(menu.redoTitle, "Redo");
    EXPECT_EQ(undo.undoName(), "Undo Clear") << "groups made during a redo are undoable again";
    undo.undo();
    EXPECT_EQ(doc.value, 5);
}

TEST_F(UndoFixture, APlainCommitAfterAnUndoEmptiesRedo) {
    doc.set(1, "Insert");
    undo.undo();
    ASSERT_EQ(undo.numberOfRedos(), 1u);
    doc.set(2, "Fill");
    EXPECT_EQ(undo.numberOfRedos(), 0u);
    EXPECT_EQ(menu.redoTitle, "Redo Insert") << "the title stays; the item goes grey";
    EXPECT_FALSE(menu.redoEnabled);
    EXPECT_FALSE(undo.validateMenuItem(UndoMenuItem::Redo));
    EXPECT_FALSE(undo.validateMenuItem(UndoMenuItem::Other));
    // With redo empty this does nothing; a leftover group would have set the value back to 1.
    undo.redo();
    EXPECT_EQ(doc.value, 2);
}

TEST_F(UndoFixture, GroupsWithoutRecordsAreNotFiled) {
    doc.set(1, "Insert");
    undo.undo();

    // A command whose records were refused, and one that recorded nothing.
    undo.disableUndoRegistration();
    undo.startUndo("Undo Move", "Redo Move");
    // The body runs only on replay, so the count of undo groups below is what first shows whether
    // it was refused.
    undo.registerRecord([] { FAIL() << "registered while disabled"; });
    undo.commitUndo();
    undo.reenableUndoRegistration();
    undo.startUndo("Undo Nothing", "Redo Nothing");
    undo.commitUndo();

    EXPECT_EQ(undo.numberOfUndos(), 0u);
    EXPECT_EQ(menu.undoTitle, "Undo");
    // Two commits came before this check, so it does not tell which of them emptied redo.
    EXPECT_EQ(undo.numberOfRedos(), 0u) << "a command still ran, so redo is gone";

    // A reversing step that restores without recording its own reverse
    // leaves nothing to redo.
    int restored = 0;
    undo.startUndo("Undo Remove Sheet", "Redo Remove Sheet");
    undo.registerRecord([&] { ++restored; });
    undo.commitUndo();
    undo.undo();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(undo.numberOfRedos(), 0u);
}

TEST_F(UndoFixture, RegistrationNestsAndNeedsAnOpenGroup) {
    // Without an open group both the record and the commit after it are ignored, with no error.
    undo.registerRecord([] { FAIL() << "recorded with no group open"; });
    undo.commitUndo();
    EXPECT_EQ(undo.numberOfUndos(), 0u);

    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    // Disabling is counted: two calls need two matching ones, so registration is still off here.
    undo.reenableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.reenableUndoRegistration();
    undo.reenableUndoRegistration();  // unmatched: must not switch it off
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());

    // A group opened over an open one replaces it with its records.
    int ran = 0;
    undo.startUndo("Undo A", "Redo A");
    // The amounts tell the groups apart: 10 means only B ran, 11 would mean both, and 1 only A.
    undo.registerRecord([&] { ran += 1; });
    undo.startUndo("Undo B", "Redo B");
    undo.registerRecord([&] { ran += 10; });
    undo.commitUndo();
    EXPECT_EQ(undo.undoName(), "Undo B");
    undo.undo();
    EXPECT_EQ(ran, 10);
}

TEST_F(UndoFixture, ReplaysArePostedInOrderAroundTheRecords) {
    std::vector<std::string> events;
    auto watch = center.observe("", &undo, [&](const Notification& n) {
        // The replay state is read at the moment of posting, which shows it is already on at the
        // first notification and still on at the last.
        events.push_back(n.name + (undo.isUndoing() || undo.isRedoing() ? " (replaying)" : ""));
    });
    doc.set(3, "Sort");
    undo.startUndo("Undo Mark", "Redo Mark");
    undo.registerRecord([&] { events.push_back("record"); });
    undo.commitUndo();
    undo.undo();
    undo.undo();
    // Only Sort can be redone, since the record of Mark filed no reverse. That gives one redo pair
    // and leaves nothing for the next call.
    undo.redo();
    undo.redo();  // nothing left: nothing is posted
    EXPECT_EQ(events, (std::vector<std::string>{"MiscWillUndo (replaying)", "record", "MiscDidUndo (replaying)",
                                                "MiscWillUndo (replaying)", "MiscDidUndo (replaying)",
                                                "MiscWillRedo (replaying)", "MiscDidRedo (replaying)"}));
    EXPECT_EQ(doc.value, 3);
}

TEST_F(UndoFixture, AFailingRecordStillEndsTheReplay) {
    std::vector<std::string> events;
    auto watch = center.observe("MiscDidUndo", &undo, [&](const Notification& n) { events.push_back(n.name); });
    doc.set(1, "Paste");
    undo.startUndo("Undo Broken", "Redo Broken");
    undo.registerRecord([] { throw std::runtime_error("snapshot lost"); });
    undo.commitUndo();
    // The exception reaches the caller, but the closing notification is still posted, the undoing
    // state ends and the broken group is gone, so the next undo can go on with Paste.
    EXPECT_THROW(undo.undo(), std::runtime_error);
    EXPECT_EQ(events, std::vector<std::string>{"MiscDidUndo"});
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_EQ(undo.undoName(), "Undo Paste");
    undo.undo();
    EXPECT_EQ(doc.value, 0);
}

TEST_F(UndoFixture, AReplayAskedForDuringAReplayIsIgnored) {
    doc.set(1, "One");
    undo.startUndo("Undo Again", "Redo Again");
    // If the inner call were obeyed, it would also undo One, leaving no groups and a value of 0.
    undo.registerRecord([&] { undo.undo(); });
    undo.commitUndo();
    undo.undo();
    EXPECT_EQ(undo.numberOfUndos(), 1u);
    EXPECT_EQ(doc.value, 1);
}

TEST(MiscUndoManager, StartsWithNinetyNineLevelsAndAnEmptyHistory) {
    NotificationCenter center;
    MiscUndoManager undo(&center);
    EXPECT_EQ(undo.levelsOfUndo(), 99u);
    EXPECT_FALSE(undo.undoName().has_value());
    EXPECT_FALSE(undo.redoName().has_value());
    EXPECT_FALSE(undo.validateMenuItem(UndoMenuItem::Undo));

    MenuTitles menu;
    // Stale text proves that makeCurrent writes the titles at once, without waiting for a commit.
    menu.undoTitle = menu.redoTitle = "stale";
    undo.makeCurrent(&menu);
    EXPECT_EQ(menu.undoTitle, "Undo");
    EXPECT_EQ(menu.redoTitle, "Redo");
    EXPECT_FALSE(menu.undoEnabled);
    EXPECT_FALSE(menu.redoEnabled);

    // No levels at all: nothing is kept, and nothing else is touched.
    undo.setLevelsOfUndo(0);
    undo.startUndo("Undo X", "Redo X");
    undo.registerRecord([] {});
    undo.commitUndo();
    EXPECT_EQ(undo.numberOfUndos(), 0u);
    EXPECT_EQ(menu.undoTitle, "Undo");
}

TEST(MiscUndoManager, RecordsKeepWhatTheyHoldAliveUntilTheGroupGoes) {
    NotificationCenter center;
    auto snapshot = std::make_shared<int>(42);
    std::weak_ptr<int> watch = snapshot;
    {
        MiscUndoManager undo(&center);
        undo.startUndo("Undo Cut", "Redo Cut");
        // Moves the only strong reference into the record, so from here on watch expires exactly
        // when the record is destroyed.
        undo.registerRecord([kept = std::move(snapshot)] { (void)kept; });
        undo.commitUndo();
        EXPECT_FALSE(watch.expired());
        undo.undo();
        // Checked while the manager still exists, so the release comes from the replay and not
        // from the destructor. The record files no reverse, so redo holds nothing either.
        EXPECT_TRUE(watch.expired()) << "the replayed group is released";
    }
}

}  // namespace

}  // namespace vorn
