/*
 * Pins down how Label stores, finds, moves, compares and serializes named cell ranges, and then
 * how WorkbookMgr puts undo around it. The table tests need no workbook: they add labels, run one
 * operation and read the result back through findLabel. Reading a record must either take in the
 * whole record or throw ArchiveError with the table unchanged, which recordWith tests by building
 * records with one chosen defect. The workbook tests share a fixture whose world supplies the
 * answer to confirmation alerts and keeps the alerts raised, so the answer has to be set before
 * the call that asks.
 */
#include "tests/workbook/WorkbookTestSupport.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "workbook/Label.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Arguments are row, then column, both counted from zero: B9 is row 8, column 1.
constexpr CellAddress A1 = makeAddress(0, 0);
constexpr CellAddress B2 = makeAddress(1, 1);
constexpr CellAddress B9 = makeAddress(8, 1);
constexpr CellAddress B10 = makeAddress(9, 1);
constexpr CellAddress B8 = makeAddress(7, 1);
constexpr CellAddress B3 = makeAddress(2, 1);

TEST(LabelTest, AddingUnderAnExistingNameReplacesAndMovesToTheEnd) {
    Label table;
    table.addLabelNamed("A", A1, A1, 1, 0);
    table.addLabelNamed("B", A1, A1, 1, 0);
    // Differs from the first A in both corners, sheet and grow flag, so any field kept from the
    // old entry would show below.
    table.addLabelNamed("A", B2, B9, 7, 1);
    EXPECT_EQ(table.numberOfLabels(), 2);
    int grow = -5;
    // List order: B before the replaced A, so B is found first for A1:A1.
    EXPECT_EQ(*table.getLabelForRange(A1, A1, 1, grow), "B");
    CellAddress first, last;
    std::uint16_t sheet = 0;
    ASSERT_EQ(table.findLabel("A", first, last, sheet, grow), 1);
    EXPECT_EQ(first, B2);
    EXPECT_EQ(last, B9);
    EXPECT_EQ(sheet, 7);
    EXPECT_EQ(grow, 1);
}

TEST(LabelTest, LookupsAreExactAndLeaveOutputsOnAMiss) {
    Label table;
    table.addLabelNamed("Total", B2, B9, 3, 1);
    // Valid corners and odd numbers make the miss visible: the corners are reset to none, while
    // sheet and grow keep the caller's values. Callers must therefore check the returned count
    // before using either number.
    CellAddress first = A1, last = A1;
    std::uint16_t sheet = 99;
    int grow = 42;
    EXPECT_EQ(table.findLabel("total", first, last, sheet, grow), 0);
    EXPECT_TRUE(first.isNone());
    EXPECT_TRUE(last.isNone());
    EXPECT_EQ(sheet, 99);
    EXPECT_EQ(grow, 42);

    EXPECT_EQ(*table.getLabelForRange(B2, B9, 3, grow), "Total");
    EXPECT_EQ(grow, 1);
    grow = 42;
    // The corners match and only the sheet differs, 4 against 3, so the sheet is part of the key.
    EXPECT_EQ(table.getLabelForRange(B2, B9, 4, grow), nullptr);
    EXPECT_EQ(grow, 42);
    // With one label stored, index 1 is just past the end; both directions out of range give null
    // instead of throwing.
    EXPECT_EQ(table.labelAt(1), nullptr);
    EXPECT_EQ(table.labelAt(-1), nullptr);
}

TEST(LabelTest, OffsetAndGrowMoveOnlyTheirSheetsRanges) {
    Label table;
    table.addLabelNamed("moved", makeAddress(4, 0), makeAddress(4, 2), 5, 0);   // A5:C5
    table.addLabelNamed("other", makeAddress(4, 2), makeAddress(2, 0), 6, 0);   // unsorted, other sheet
    // Corners are taken one at a time. A5 lies inside A1:B10 and goes to A7, C5 lies outside and
    // stays, and the pair A7, C5 put in order by row and column reads A5:C7.
    table.offsetInRange(A1, makeAddress(9, 1), 5, 2, 0);                        // A1:B10 by two rows
    CellAddress first, last;
    std::uint16_t sheet = 0;
    table.findLabel("moved", first, last, sheet);
    EXPECT_EQ(first, makeAddress(4, 0));  // A5
    EXPECT_EQ(last, makeAddress(6, 2));   // C7
    table.findLabel("other", first, last, sheet);
    EXPECT_EQ(first, makeAddress(2, 0));
    EXPECT_EQ(last, makeAddress(4, 2));

    Label grow;
    grow.addLabelNamed("exact", B2, B9, 1, 1);
    grow.addLabelNamed("shorter", B2, B8, 1, 1);
    grow.addLabelNamed("later", B3, B9, 1, 1);
    // Only the end of the label with exactly these corners moves, from B9 to B10. A label that
    // shares just the first corner keeps its end at B8.
    grow.growRange(B2, B9, 1);
    grow.findLabel("exact", first, last, sheet);
    EXPECT_EQ(last, B10);
    grow.findLabel("shorter", first, last, sheet);
    EXPECT_EQ(last, B8);
    grow.findLabel("later", first, last, sheet);
    EXPECT_EQ(first, B3);
}

TEST(LabelTest, ItemsCompareByNameThenCornersDescending) {
    const LabelItem a("a", A1, A1, 0, 1), b("b", A1, A1, 0, 1);
    EXPECT_EQ(a.compare(b), -1);
    EXPECT_EQ(b.compare(a), 1);
    // With no name on one side the corners decide, and the order is reversed: A1 is below B2, yet
    // the result is 1.
    const LabelItem probe(std::nullopt, B2, B2, 0, 1);
    EXPECT_EQ(a.compare(probe), 1);  // a's first corner is the smaller
    EXPECT_TRUE(LabelItem("a", A1, A1, 0, 1).isEqual(a));
}

TEST(LabelTest, RecordRoundTripsEveryField) {
    Label table;
    table.addLabelNamed("Grows", B2, B9, 4, 1);
    // Takes the fields to their limits: the absolute bit set in row and column, and the largest
    // sheet number 16 bits can hold.
    table.addLabelNamed("Stays", makeAddress(kAbsoluteBit | 3, kAbsoluteBit | 2), makeAddress(5, 6), 65535, 0);
    table.addLabelNamed("Größe", A1, A1, 1, 0);
    const ByteBuffer record = table.writeLabelRecord();

    Label back;
    back.readLabelRecord(record);
    ASSERT_EQ(back.numberOfLabels(), 3);
    // Comparing the bytes covers the order and all the stored fields, including those not looked
    // up one by one below.
    EXPECT_EQ(back.writeLabelRecord(), record);
    CellAddress first, last;
    std::uint16_t sheet = 0;
    int grow = -1;
    ASSERT_EQ(back.findLabel("Stays", first, last, sheet, grow), 1);
    EXPECT_EQ(first, makeAddress(kAbsoluteBit | 3, kAbsoluteBit | 2));
    EXPECT_EQ(sheet, 65535);
    EXPECT_EQ(grow, 0);
    back.findLabel("Grows", first, last, sheet, grow);
    EXPECT_EQ(grow, 1);
    EXPECT_EQ(back.findLabel("Größe", first, last, sheet, grow), 1);
}

// Builds a record holding one item whatever the arguments say: the count, a tag with its high bit
// set, the body length in bytes, then the body. Count, tag and length can thus be made wrong
// independently of each other.
ByteBuffer recordWith(std::uint32_t count, std::uint32_t kind, int lengthDelta) {
    TypedArchiver item;
    item.encodeString("X");
    item.encodeDouble(0);
    item.encodeDouble(0);
    item.encodeInt(0);
    item.encodeUShort(1);
    const ByteBuffer body = item.data();
    TypedArchiver record;
    record.encodeUInt(count);
    record.encodeUInt(0x80000000u | kind);
    record.encodeUInt(static_cast<std::uint32_t>(static_cast<int>(body.size()) + lengthDelta));
    record.encodeData(body);
    return record.data();
}

TEST(LabelTest, DamagedRecordFailsAndLeavesTheTableAlone) {
    // The undamaged record must load first; otherwise the failures below could come from the
    // helper's own layout.
    ASSERT_NO_THROW(Label().readLabelRecord(recordWith(1, kLabelItemRecordKind, 0)));
    const ByteBuffer truncated = [] {
        ByteBuffer b = recordWith(1, kLabelItemRecordKind, 0);
        // The header still announces the full body, but six bytes of it are gone.
        b.resize(b.size() - 6);
        return b;
    }();
    // The stored length agrees with the three bytes present, so comparing lengths cannot reject
    // this one; decoding the item has to fail.
    ByteBuffer notAnItem;
    {
        TypedArchiver a;
        a.encodeUInt(1);
        a.encodeUInt(0x8000000C);
        a.encodeUInt(3);
        a.encodeData(ByteBuffer{1, 2, 3});
        notAnItem = a.data();
    }
    const ByteBuffer cases[] = {
        recordWith(1, 0x0B, 0),                    // wrong tag
        recordWith(1, kLabelItemRecordKind, 1),    // wrong length
        recordWith(2, kLabelItemRecordKind, 0),    // more items than stored
        recordWith(0xFFFFFFFFu, kLabelItemRecordKind, 0),
        truncated,
        notAnItem,
        ByteBuffer{},
    };
    for (const ByteBuffer& damaged : cases) {
        Label table;
        // The name differs from the X inside the records, so a partly loaded or emptied table
        // would be noticed.
        table.addLabelNamed("Kept", B2, B9, 1, 0);
        EXPECT_THROW(table.readLabelRecord(damaged), ArchiveError);
        EXPECT_EQ(table.numberOfLabels(), 1);
        EXPECT_EQ(*table.labelAt(0), "Kept");
    }
}

class WorkbookLabelsTest : public ::testing::Test {
protected:
    // Declared before the book so that it exists when initNew runs and is destroyed after the
    // book.
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("Book");
};

TEST_F(WorkbookLabelsTest, DeleteLabelUndoesAndRedoes) {
    book->addLabel("Sales", B2, B9, 1, 1);
    book->addLabel("Other", A1, A1, 1, 0);
    book->deleteLabel("Sales");
    EXPECT_EQ(book->numberOfLabels(), 1);
    book->undoMgr().undo();
    CellAddress first, last;
    std::uint16_t sheet = 0;
    int grow = 0;
    ASSERT_EQ(book->findLabelNamed("Sales", first, last, sheet, grow), 1);
    EXPECT_EQ(last, B9);
    EXPECT_EQ(grow, 1);
    book->undoMgr().redo();
    EXPECT_EQ(book->findLabelNamed("Sales", first, last, sheet), 0);
    book->deleteLabel("Missing");
    // The single step is the redone deletion: the two additions filed none, and neither did
    // deleting an unknown name.
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 1u);
}

TEST_F(WorkbookLabelsTest, DeleteAllAsksAndUndoRestoresEveryLabel) {
    book->addLabel("One", B2, B9, 1, 1);
    // No label is called Two yet, so changeLabel adds it, as the count of 2 below shows.
    book->changeLabel("Two", A1, B3, 1, 0);
    world.answer = 0;  // Cancel
    book->deleteAllLabels();
    EXPECT_EQ(book->numberOfLabels(), 2);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);

    world.answer = kWorkbookAlertDefault;
    book->deleteAllLabels();
    EXPECT_EQ(world.alerts.back(), "Delete All Labels|Are you sure you want to delete all labels?");
    EXPECT_EQ(book->numberOfLabels(), 0);
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Delete All Labels");
    book->undoMgr().undo();
    ASSERT_EQ(book->numberOfLabels(), 2);
    CellAddress first, last;
    std::uint16_t sheet = 0;
    int grow = 0;
    book->findLabelNamed("One", first, last, sheet, grow);
    EXPECT_EQ(grow, 1);
    EXPECT_EQ(book->undoMgr().redoName(), "Redo Delete All Labels");
    book->undoMgr().redo();
    EXPECT_EQ(book->numberOfLabels(), 0);
}

TEST_F(WorkbookLabelsTest, DamagedSnapshotRestoresNothing) {
    book->addLabel("Kept", B2, B9, 1, 0);
    // Here damaged bytes are reported by a false result, not an exception, and no undo step is
    // filed under the given titles.
    EXPECT_FALSE(book->restoreAllLabels(ByteBuffer{1, 2, 3}, "u", "r"));
    EXPECT_EQ(book->numberOfLabels(), 1);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
}

}  // namespace

}  // namespace vorn
