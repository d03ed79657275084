/*
 * Checks how values and their text blocks pass through the formula stack. A text has one owner at
 * a time: pushing puts it into a slot, and pop or takeOperand moves it out to the caller's value,
 * leaving the slot empty. top counts the values held, and slots[0] is the lowest. Reading where no
 * value is gives kErrStack, and pushing onto a full stack sets overflowed.
 */
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorn {

namespace {

struct StackFixture : ::testing::Test {
    Stack stack;
    OperandValue out;
    StackFixture() { stack.init(); }
    ~StackFixture() override { stack.free(); }
};

}  // namespace

TEST_F(StackFixture, PopOnAnEmptyStackGivesErrorThree) {
    // The old text makes out own a block that pop has to release when it writes the error.
    out.setStringWithCopy("old");
    stack.pop(out);
    EXPECT_EQ(out.type, kValueError);
    EXPECT_EQ(out.error, kErrStack);
    EXPECT_EQ(stack.top, 0);
}

TEST_F(StackFixture, PopMovesTheTextOutAndLeavesTheSlotEmpty) {
    stack.pushStringCopy("moved");
    // Kept to show that pop hands over this very block and not a copy.
    char* const text = stack.slots[0].string;
    stack.pop(out);
    EXPECT_EQ(stack.top, 0);
    EXPECT_TRUE(stack.slots[0].isEmpty());
    EXPECT_EQ(stack.slots[0].string, nullptr);
    EXPECT_EQ(out.string, text);
    EXPECT_EQ(out.malloced, 1);
    // out frees the text once when it goes; ASan reports a second free.
}

TEST_F(StackFixture, TakeOperandReadsBelowTheTopWithoutPopping) {
    stack.pushNumber(1);
    stack.pushStringCopy("b");
    // Depth counts from 1 at the top: of two values, 2 is the lower one in slots[0], while 3 and 0
    // name no value.
    stack.takeOperand(2, out);
    EXPECT_EQ(out.type, kValueNumber);
    EXPECT_EQ(out.number, 1);
    // The slot is emptied but still counted, so the caller has to drop it later.
    EXPECT_EQ(stack.top, 2);
    EXPECT_TRUE(stack.slots[0].isEmpty());
    EXPECT_STREQ(stack.slots[1].string, "b");

    stack.takeOperand(3, out);
    EXPECT_EQ(out.error, kErrStack);
    stack.takeOperand(0, out);
    EXPECT_EQ(out.error, kErrStack);
}

TEST_F(StackFixture, CreateAndPushStringGivesAZeroedOwnedBlock) {
    char* block = stack.createAndPushString(12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(block[i], 0);
    // Writes 11 of the 12 bytes; the zeroed last one ends the text.
    std::memcpy(block, "hello world", 11);
    EXPECT_EQ(stack.slots[0].string, block);
    EXPECT_EQ(stack.slots[0].malloced, 1);
}

TEST_F(StackFixture, PushMovedTakesOwnershipAndStore) {
    OperandValue source;
    source.setStringWithCopy("text");
    auto* const store = reinterpret_cast<Cells*>(&source);  // any distinct pointer
    source.myCells = store;
    stack.pushMoved(source);
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(source.malloced, 0);
    EXPECT_EQ(stack.slots[0].malloced, 1);
    EXPECT_EQ(stack.slots[0].myCells, store);
    // The store pointer is made up, so it is cleared before the fixture frees the stack.
    stack.slots[0].myCells = nullptr;
}

// Pushes past the slots are refused without writing past them: the stack
// stays full, says it overflowed, and every refused text is freed.
TEST_F(StackFixture, PushesPastTheSlotsAreRefused) {
    for (int i = 0; i < kStackSlots; ++i) stack.pushNumber(i);
    EXPECT_FALSE(stack.overflowed);
    stack.pushStringCopy("one too many");
    stack.pushStringOwned(static_cast<char*>(zoneCalloc(defaultZone(), 4, 1)));
    // Even when the push is refused, the caller must get a block it can write to.
    std::memcpy(stack.createAndPushString(3), "ab", 2);
    EXPECT_TRUE(stack.overflowed);
    EXPECT_EQ(stack.top, kStackSlots);
    stack.pop(out);
    // The top value is the last number accepted, not one of the refused texts.
    EXPECT_EQ(out.number, kStackSlots - 1);
    stack.dropValues(1000);
    EXPECT_EQ(stack.top, 0);
}

}  // namespace vorn
