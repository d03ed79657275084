/*
 * Pins down how a Value holds its text, its numbers and its cell references. The setters decide
 * whether malloced is 1 (the value frees the text) or 0 (it only points at it); copyFrom,
 * grabFrom, moveStringTo and reconnect must then keep that flag and the pointer in step. Reads
 * that could need a cell store are given nullptr here, so a reference comes back as zero or empty.
 * The fixture frees both values after each test, so a test whose value still points into storage
 * about to vanish calls init() on it first.
 */
#include "formula/FormulaErrorCode.h"
#include "formula/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace vorn {

namespace {

// Values hold their strings by hand; the fixture frees what a test made, and
// the leak checker reports any string freed too seldom or too often.
struct ValueFixture : ::testing::Test {
    Value a, b;
    ~ValueFixture() override {
        a.free();
        b.free();
    }
};

}  // namespace

// Emptiness is type error with code 0, so a new value needs no type of its own for it; setting any
// real code such as kErrNA ends it.
TEST(ValueBasics, DefaultIsTheEmptyValue) {
    Value v;
    EXPECT_EQ(v.type, kValueError);
    EXPECT_EQ(v.error, 0);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(v.string, nullptr);
    EXPECT_EQ(v.malloced, 0);
    EXPECT_EQ(v.myZone(), defaultZone());
    v.setError(kErrNA);
    EXPECT_FALSE(v.isEmpty());
}

TEST_F(ValueFixture, StringSettersOwnOrBorrow) {
    // A local array, so its address can be told from a copy's; a may point here only while the
    // array lives.
    char text[] = "borrowed";
    a.setStringWithSame(text);
    EXPECT_EQ(a.type, kValueString);
    EXPECT_EQ(a.string, text);
    EXPECT_EQ(a.malloced, 0);

    a.setStringWithCopy(text);
    EXPECT_NE(a.string, text);
    EXPECT_STREQ(a.string, "borrowed");
    EXPECT_EQ(a.malloced, 1);

    a.setStringWithLen("abcdef", 3);
    EXPECT_STREQ(a.string, "abc");
    EXPECT_EQ(a.malloced, 1);
    // With n = 3 the block has 8 bytes, so index 7 is the last that may be read.
    for (int i = 3; i < 8; ++i) EXPECT_EQ(a.string[i], '\0') << i;  // the zeroed n+5 block

    a.setStringWithLen("ab", 10);  // a shorter text is not read past its end
    EXPECT_STREQ(a.string, "ab");
    // A negative length counts as 0 and still gives a real empty string: EXPECT_STREQ would fail
    // on a null pointer.
    a.setStringWithLen("ab", -4);
    EXPECT_STREQ(a.string, "");

    a.setNumber(2.5);  // frees the owned text
    EXPECT_EQ(a.type, kValueNumber);
    EXPECT_EQ(a.string, nullptr);
}

// Each argument points into the block that the value itself owns, so a setter that freed the old
// block first would read freed memory.
TEST_F(ValueFixture, SettingFromItsOwnTextKeepsTheTextAlive) {
    a.setStringWithCopy("hello world");
    a.setStringWithCopy(a.string + 6);
    EXPECT_STREQ(a.string, "world");
    a.setStringWithLen(a.string, 3);
    EXPECT_STREQ(a.string, "wor");
    a.setStringWithSame(a.string + 1);
    EXPECT_STREQ(a.string, "or");
    EXPECT_EQ(a.malloced, 1);  // borrowing its own text would have lost it
}

TEST_F(ValueFixture, CopiesOfStringsAreAlwaysOwned) {
    static const char constant[] = "constant";
    b.setStringWithSame(constant);
    a.copyFrom(&b);
    EXPECT_EQ(a.type, kValueString);
    EXPECT_NE(a.string, constant);
    EXPECT_STREQ(a.string, "constant");
    EXPECT_EQ(a.malloced, 1);
    EXPECT_EQ(b.string, constant);  // the source is unchanged

    // A copy from a value that borrows this value's own text.
    a.setStringWithCopy("mine");
    b.setStringWithSame(a.string);
    a.copyFrom(&b);
    EXPECT_STREQ(a.string, "mine");
    b.init();  // b borrowed the text a has freed
    // Copying a value onto itself must not free the text before it is read.
    a.copyFrom(&a);
    EXPECT_STREQ(a.string, "mine");
}

TEST_F(ValueFixture, CopiesKeepTypeAndFieldsByType) {
    b.setDate(7e8);
    // a owns a text before the date arrives, so the copy has to free it and clear the pointer, not
    // just change the type.
    a.setStringWithCopy("x");
    a.copyFrom(&b);
    EXPECT_EQ(a.type, kValueDate);
    EXPECT_EQ(a.number, 7e8);
    EXPECT_EQ(a.string, nullptr);

    b._setRange(makeAddress(1, 2), makeAddress(3 | kAbsoluteBit, 4), 9);
    a.copyFrom(&b);
    EXPECT_EQ(a.type, kValueRange);
    EXPECT_EQ(a.c1, makeAddress(1, 2));
    EXPECT_EQ(a.c2, makeAddress(3 | kAbsoluteBit, 4));
    EXPECT_EQ(a.sh, 9);

    // The range before this left sh at 9; copying an error must reset it to 0.
    b.setError(kErrRange);
    a.copyFrom(&b);
    EXPECT_EQ(a.type, kValueError);
    EXPECT_EQ(a.error, kErrRange);
    EXPECT_EQ(a.sh, 0);
}

TEST_F(ValueFixture, GrabMovesOwnership) {
    b.setStringWithCopy("moved");
    // Kept for comparison: the same pointer in a afterwards proves that the text was moved and not
    // copied.
    char* const text = b.string;
    a.setStringWithCopy("old");  // freed by the grab, not leaked
    a.grabFrom(&b);
    EXPECT_EQ(a.string, text);
    EXPECT_EQ(a.malloced, 1);
    EXPECT_EQ(b.malloced, 0);
    b.free();  // must not free the moved text
    EXPECT_STREQ(a.string, "moved");

    // b's flag is 0 here, yet a must end with malloced 1. Taking b's fields as they stand, after
    // freeing a's text, would leave a pointing at freed memory.
    b.setStringWithSame(a.string);  // b borrows a's own text
    a.grabFrom(&b);
    EXPECT_EQ(a.string, text);
    EXPECT_EQ(a.malloced, 1);

    b._setAddress(makeAddress(5, 6), 3, kCacheNoCell);
    a.grabFrom(&b);
    EXPECT_EQ(a.type, kValueAddress);
    EXPECT_EQ(a.c1, makeAddress(5, 6));
    EXPECT_EQ(a.cacheWord(), kCacheNoCell);
    EXPECT_EQ(a.sh, 3);
    EXPECT_EQ(a.string, nullptr);
}

TEST_F(ValueFixture, AddressesCarryTheirCacheWord) {
    a._setAddress(makeAddress(4, 2), 7);
    EXPECT_EQ(a.type, kValueAddress);
    EXPECT_EQ(a.cacheWord(), kCacheLookUp);
    EXPECT_EQ(a.c2.rowWord(), 0u);
    std::uint16_t key = 0;
    int cache = 0;
    EXPECT_EQ(a.getAddress(key), makeAddress(4, 2));
    EXPECT_EQ(key, 7);
    a.getAddress(cache, key);
    EXPECT_EQ(cache, 0x3ffffffe);  // the word masked to its low 30 bits

    // Changing the cache word also sets sh from 7 to 0, while the address in c1 stays.
    a.setAddressCache(kCacheNoCell);
    EXPECT_EQ(a.cacheWord(), kCacheNoCell);
    EXPECT_EQ(a.sh, 0);
    EXPECT_EQ(a.c1, makeAddress(4, 2));

    // On a range there is no cache word: the corner must survive.
    a._setRange(makeAddress(0, 0), makeAddress(9, 9), 7);
    a.setAddressCache(kCacheLookUp);
    EXPECT_EQ(a.c2, makeAddress(9, 9));
    EXPECT_EQ(a.sh, 0);
}

TEST_F(ValueFixture, ReadingAsANumber) {
    const CellAddress at = makeAddress(1, 1);
    const struct {
        const char* name;
        void (*set)(Value&, CellAddress);
        double n;
        int whole;
        int err;
    } cases[] = {
        {"number", [](Value& v, CellAddress) { v.setNumber(-2.5); }, -2.5, -3, 0},
        {"date", [](Value& v, CellAddress) { v.setDate(86400.5); }, 86400.5, 86401, 0},
        {"string", [](Value& v, CellAddress) { v.setStringWithSame("12"); }, 0, 0, 0},
        {"empty", [](Value& v, CellAddress) { v.init(); }, 0, 0, 0},
        {"error", [](Value& v, CellAddress) { v.setError(kErrDivideByZero); }, 0, 0, kErrDivideByZero},
        {"address, no store", [](Value& v, CellAddress c) { v._setAddress(c, 0); }, 0, 0, 0},
        {"address known empty", [](Value& v, CellAddress c) { v._setAddress(c, 0, kCacheNoCell); }, 0, 0, 0},
        {"range, no store", [](Value& v, CellAddress c) { v._setRange(c, c, 0); }, 0, 0, 0},
        {"no-cell address", [](Value& v, CellAddress) { v._setAddress(CellAddress::none(), 0); }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        c.set(a, at);
        // Both outputs start at 99, so a getNumber that leaves one unwritten fails even where 0 is
        // expected. The same a serves every case, so each setter must also replace what the case
        // before it left.
        double n = 99;
        int err = 99;
        a.getNumber(n, err, nullptr);
        EXPECT_EQ(n, c.n) << c.name;
        EXPECT_EQ(err, c.err) << c.name;
        int whole = 99;
        err = 99;
        a.getNumber(whole, err, nullptr);
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(err, c.err) << c.name;
    }
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Values beyond int must be limited
// before the cast, which is undefined for them in C++. NaN needs its own answer, 0, because
// comparing it with either limit is false.
TEST(ValueBasics, WholeNumbersRoundAwayFromZeroAndClamp) {
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.49, 2}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {2147483647.4, INT_MAX},
        {-2147483648.4, INT_MIN}, {NAN, 0}, {INFINITY, INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(intOfNumber(c.in), c.out) << c.in;
}

TEST_F(ValueFixture, ReferredValueWithoutAStore) {
    int err = 99;
    a.setError(kErrLabel);
    // The result value owns a text when _getValue writes to it, so that text must be freed on the
    // way.
    b.setStringWithCopy("replaced");
    a._getValue(b, err, nullptr);
    EXPECT_EQ(b.type, kValueError);
    EXPECT_EQ(b.error, kErrLabel);
    EXPECT_EQ(err, kErrLabel);

    err = 0;
    a._setRange(makeAddress(0, 0), makeAddress(2, 2), 0);
    b.setNumber(1);
    a._getValue(b, err, nullptr);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(err, 0);
}

TEST_F(ValueFixture, PackingTextsIntoOneBlock) {
    char block[32] = {};
    a.setStringWithCopy("abc");
    b.setStringWithSame("de");
    // The size counts the terminator: "abc" takes 4 bytes, so "de" starts at offset 4 and ends at
    // 7.
    EXPECT_EQ(a.packedSize(), 4);
    int offset = a.moveStringTo(block, 0);
    EXPECT_EQ(offset, 4);
    offset = b.moveStringTo(block, offset);
    EXPECT_EQ(offset, 7);
    EXPECT_EQ(std::memcmp(block, "abc\0de\0", 7), 0);
    EXPECT_EQ(a.malloced, 0);  // the owned copy was freed

    // A null text and a number add nothing to the block, so the offset stays at 7.
    Value none;
    none.setStringWithSame(nullptr);
    EXPECT_EQ(none.moveStringTo(block, offset), offset);
    Value number;
    number.setNumber(3);
    EXPECT_EQ(number.moveStringTo(block, offset), offset);

    // The block now lies at another address, and reconnect is told only the new base. Each packed
    // value must therefore remember its offset: 0 for a, 4 for b. The null text and the number
    // have to pass through unchanged.
    char moved[32];
    std::memcpy(moved, block, sizeof block);
    a.reconnect(moved);
    b.reconnect(moved);
    none.reconnect(moved);
    number.reconnect(moved);
    EXPECT_EQ(a.string, moved);
    EXPECT_STREQ(b.string, "de");
    EXPECT_EQ(none.string, nullptr);
    EXPECT_EQ(number.number, 3);
    // Both still point into the local array, which is gone when the fixture frees them, so they
    // are reset first.
    a.init();
    b.init();
}

}  // namespace vorn
