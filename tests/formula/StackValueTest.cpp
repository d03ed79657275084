/*
 * Checks the two ways of fetching a stack value. getTheValue leaves the source as it is and only
 * lends its text, while getValueInit moves the value out and leaves the source empty. malloced
 * says which value has to free the text, so at most one of the two may have it set for the same
 * block. An error comes back both in err and in the fetched value.
 */
#include "formula/FormulaErrorCode.h"
#include "formula/StackValue.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

struct StackValueFixture : ::testing::Test {
    StackValue source, out;
    // Starts at a value no test expects, so a fetch that leaves err unset is noticed.
    int err = 99;
    ~StackValueFixture() override {
        source.free();
        out.free();
    }
};

}  // namespace

TEST_F(StackValueFixture, GetTheValueLendsAStringGetValueInitMovesIt) {
    source.setStringWithCopy("text");
    char* const text = source.string;

    source.getTheValue(out, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(out.type, kValueString);
    EXPECT_EQ(out.string, text);
    // With 0 here, freeing out leaves the block alone; it still belongs to source.
    EXPECT_EQ(out.malloced, 0);
    EXPECT_EQ(source.string, text);
    EXPECT_EQ(source.malloced, 1);

    // Replaces the lent pointer first, so that finding the text in out again proves the move.
    out.setNumber(1);
    source.getValueInit(out, err);
    EXPECT_EQ(out.string, text);
    EXPECT_EQ(out.malloced, 1);
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(source.string, nullptr);
    EXPECT_EQ(source.myCells, nullptr);
}

// The source was never set, so it is the empty value. Moving it keeps it empty; only lending turns
// it into "".
TEST_F(StackValueFixture, TheEmptyValueReadsAsEmptyTextOnlyThroughGetTheValue) {
    source.getTheValue(out, err);
    EXPECT_EQ(out.type, kValueString);
    EXPECT_STREQ(out.string, "");
    EXPECT_EQ(out.malloced, 0);

    source.getValueInit(out, err);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, 0);
}

TEST_F(StackValueFixture, NumbersDatesAndErrorsThroughBothFetches) {
    source.setDate(1e6);
    source.getTheValue(out, err);
    EXPECT_EQ(out.type, kValueDate);
    EXPECT_EQ(out.number, 1e6);
    // Lending leaves the date in place, which is why it can be fetched a second time below.
    EXPECT_EQ(source.type, kValueDate);
    source.getValueInit(out, err);
    EXPECT_EQ(out.number, 1e6);
    EXPECT_TRUE(source.isEmpty());

    source.setError(kErrNA);
    source.getTheValue(out, err);
    EXPECT_EQ(err, kErrNA);
    EXPECT_EQ(out.type, kValueError);
    EXPECT_EQ(out.error, kErrNA);
}

TEST_F(StackValueFixture, ReferencesWithoutAStoreReadAsEmpty) {
    source.setAddress(makeAddress(3, 3), nullptr);
    EXPECT_EQ(source.type, kValueAddress);
    EXPECT_EQ(source.sh, 0);
    EXPECT_EQ(source.cacheWord(), kCacheLookUp);
    // Gives out a text of its own, which the fetch must release before it stores the empty value.
    out.setStringWithCopy("old");
    source.getTheValue(out, err);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, 0);
    double n = 5;
    source.getNumber(n, err);
    EXPECT_EQ(n, 0);

    CellAddress first, second;
    // Starts non-null so that the null check below proves the store was written, even though the
    // reference has none.
    Cells* cells = reinterpret_cast<Cells*>(&n);  // any non-null marker
    EXPECT_EQ(source.isAnAddress(first, second, cells), 1);
    EXPECT_EQ(first, makeAddress(3, 3));
    // A single address is reported as a range whose two corners are the same.
    EXPECT_EQ(second, makeAddress(3, 3));
    EXPECT_EQ(cells, nullptr);

    source.setRange(makeAddress(0, 0), makeAddress(4, 4), nullptr);
    EXPECT_EQ(source.isAnAddress(first, second, cells), 1);
    EXPECT_EQ(second, makeAddress(4, 4));
    source.setNumber(1);
    EXPECT_EQ(source.isAnAddress(first, second, cells), 0);
}

// With source and target the same, releasing the target first would destroy the text still to be
// fetched. The value must keep both its text and its ownership.
TEST_F(StackValueFixture, FetchingIntoItself) {
    source.setStringWithCopy("self");
    source.getTheValue(source, err);
    EXPECT_STREQ(source.string, "self");
    EXPECT_EQ(source.malloced, 1);
    source.getValueInit(source, err);
    EXPECT_STREQ(source.string, "self");
    EXPECT_EQ(source.malloced, 1);
    source.free();
    source.getTheValue(source, err);
    EXPECT_STREQ(source.string, "");
}

TEST_F(StackValueFixture, CopiesTakeTheStore) {
    int marker = 0;
    Cells* const store = reinterpret_cast<Cells*>(&marker);  // never looked into here
    source.setStringWithSame("lent");
    source.myCells = store;
    out.copyFrom(&source);
    // The source text was only lent, but the copy owns a block of its own and does not depend on
    // the source's text.
    EXPECT_EQ(out.malloced, 1);
    EXPECT_STREQ(out.string, "lent");
    EXPECT_EQ(out.myCells, store);

    Value plain;
    plain.setNumber(4);
    // A plain Value carries no store, so the caller passes it; the null given here replaces the
    // store copied before.
    out.copyValue(&plain, nullptr);
    EXPECT_EQ(out.type, kValueNumber);
    EXPECT_EQ(out.number, 4);
    EXPECT_EQ(out.myCells, nullptr);
    // Cleared before the fixture frees source, since the pointer does not lead to real cells.
    source.myCells = nullptr;
}

}  // namespace vorn
