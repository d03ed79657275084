/*
 * Checks the archived form of a cell: what is written, what reading it back restores, and which
 * damaged records are refused. Good records come from writeCellRecord, whose argument chooses
 * between a format index (1) and the whole format (0); bad ones are assembled by hand or by
 * altering good bytes. A read also touches the store's format table and formula list, so the tests
 * compare those counts along with the cell.
 */
#include "CellTestSupport.h"
#include "RecordFaults.h"

#include "formula/FormulaErrorCode.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstring>
#include <functional>
#include <string>

namespace vorn {

namespace {

// A record written field by field, as a foreign or damaged file may hold it.
struct HandRecord {
    // The defaults together make a readable record for row 2, column 3 holding the number 4. A
    // test copies it and spoils one field, so a refusal can be traced to that field.
    std::uint64_t address = makeAddress(2, 3).bits;
    std::int32_t dfType = 0;
    ByteBuffer valuePart;
    std::uint32_t formatTag = kTaggedPartBit | kCellFormatPart;
    ByteBuffer formatPart;
    std::uint32_t formatIndex = 0;
    ByteBuffer inputPart;

    // Each part is produced by its own type's writer, which keeps the parts well formed until a
    // test replaces them.
    HandRecord() {
        Value v;
        v.setNumber(4);
        valuePart = v.writeValueRecord();
        Format f;
        f.init();
        formatPart = f.writeFormatRecord();
        Input in;
        in.init(nullptr);
        in.setString("4");
        inputPart = in.writeInputRecord();
        in.free();
    }

    ByteBuffer bytes() const {
        TypedArchiver a;
        a.encodeDoubleBits(address);
        a.encodeInt(dfType);
        a.encodeTaggedPart(kCellValuePart, valuePart);
        // The index form carries a four-byte number in place of a format part. Any other tag goes
        // through the branch below, which writes tag and length as plain fields so that even an
        // unknown tag can be put in a record.
        if (formatTag == (kTaggedPartBit | kCellFormatIndexPart)) {
            a.encodeTaggedPartHeader(kCellFormatIndexPart, 4);
            a.encodeUInt(formatIndex);
        } else {
            a.encodeUInt(formatTag);
            a.encodeUInt(static_cast<std::uint32_t>(formatPart.size()));
            a.encodeData(formatPart);
        }
        a.encodeTaggedPart(kCellInputPart, inputPart);
        return a.takeData();
    }
};

// Builds an input part with a text and a program of the caller's choice. The length is written
// even when it is 0, but the program bytes and the closing int follow only for a non-empty
// program.
ByteBuffer inputRecord(const char* text, const ByteBuffer& program) {
    TypedArchiver a;
    a.encodeInt(1);
    a.encodeString(text);
    a.encodeInt(static_cast<std::int32_t>(program.size()));
    if (!program.empty()) {
        a.encodeData(program);
        a.encodeInt(0);
    }
    return a.takeData();
}

// Everything a read may change: the cell's record and the store's formats.
ByteBuffer stateOf(Cells& cells, ACell* cell) {
    // The record is taken in index form, which would not reveal a format added to the table but
    // left unused; the two counts appended below cover that and the formula list.
    ByteBuffer state = cell->writeCellRecord(1);
    state.push_back(static_cast<std::uint8_t>(cells.formats().count()));
    state.push_back(static_cast<std::uint8_t>(cells.formulaList().count()));
    return state;
}

}  // namespace

TEST(CellRecord, RoundTripsByteForByteInBothFormatForms) {
    const char* const entries[] = {"12", "5%", "hello", "'quoted", "=1+2*A1", "1/1/2001", "9:30", "=SUM(A1:B4)", ""};
    for (const char* entry : entries) {
        for (char indexForm : {char{0}, char{1}}) {
            HeldStore source;
            // Colour and border are set first so that the cell uses a format other than entry 0,
            // which gives the index form something to get wrong.
            source->setCellToColor(at(2, 3), 0x00ff00);
            source->setCellToBorder(at(2, 3), 2);
            source->setCellString(at(2, 3), entry, 0, nullptr, nullptr, 0);
            const ByteBuffer record = source->findCell(at(2, 3))->writeCellRecord(indexForm);

            HeldStore target;
            // An index has meaning only against an equal table, so the source's formats are added
            // in the same order. The loop starts at 1 because a new store already has entry 0.
            if (indexForm) {
                // The file stores the table beside the cells.
                for (int i = 1; i < source->formats().count(); ++i) target->addUniqueFormat(source->formatAt(i));
            }
            ACell* cell = target->newCell(at(2, 3));
            cell->readCellRecord(&target.cells, record);
            EXPECT_EQ(cell->writeCellRecord(indexForm), record) << entry << " index form " << int(indexForm);
            EXPECT_EQ(cell->getFormat(), source->findCell(at(2, 3))->getFormat()) << entry;
            EXPECT_EQ(cell->hasFormula(), source->findCell(at(2, 3))->hasFormula()) << entry;
            // Reading a formula must enter the cell in the formula list just as typing it does,
            // and reading a constant must not.
            EXPECT_EQ(target->formulaList().count(), source->formulaList().count()) << entry;
        }
    }
}

// A plain number, text or error is held compactly and stands for the same
// value and input: its record, value and typed text are those of the full
// form, which whatever needs the input makes of it.
TEST(CellRecord, ACompactConstantWritesWhatItsFullFormWrites) {
    // Spellings such as 1.50, 1e3 and 007 cannot be rebuilt from the number alone: 1.50 would come
    // back as 1.5.
    const char* const entries[] = {"12", "0.1", "-0", "1.50", "1e3", "123456789012", "5%", "$5", "hello", "",
                                   "'quoted", "1/1/2001", "=1+", "007"};
    for (const char* entry : entries) {
        HeldStore store;
        store->setCellString(at(0, 0), entry, 0, nullptr, nullptr, 0);
        ACell* cell = store->findCell(at(0, 0));
        ASSERT_NE(cell, nullptr) << entry;
        const ByteBuffer record = cell->writeCellRecord(1);
        const Value before = cell->value();
        const int type = before.type;
        const double number = before.number;
        const int error = before.error;
        // The text is copied out because Value holds just a pointer, which need not outlast the
        // change to the full form. A null becomes "(none)", since a std::string cannot be built
        // from null, and so stays distinct from an empty string.
        const std::string value = before.string ? before.string : "(none)";
        const std::string typed = cell->typedText() ? cell->typedText() : "(none)";
        const std::string shown = cell->displayString() ? cell->displayString() : "(none)";
        EXPECT_EQ(typed, entry);  // the input is the text as typed

        // Called for its effect alone: asking for the input expands a compact cell.
        cell->input();  // the full form
        EXPECT_EQ(cell->writeCellRecord(1), record) << entry;
        const Value after = cell->value();
        EXPECT_EQ(after.type, type) << entry;
        EXPECT_EQ(after.number, number) << entry;
        EXPECT_EQ(after.error, error) << entry;
        EXPECT_EQ(after.string ? after.string : "(none)", value) << entry;
        EXPECT_EQ(cell->typedText() ? cell->typedText() : "(none)", typed) << entry;
        EXPECT_EQ(cell->displayString() ? cell->displayString() : "(none)", shown) << entry;

        // A copy, in another store, is the same cell.
        HeldStore other;
        ACell* copy = other->newCell(at(0, 0));
        copy->copyFrom(cell);
        // Compared with the whole format written out, because the same format may have different
        // indices in the two stores.
        EXPECT_EQ(copy->writeCellRecord(0), cell->writeCellRecord(0)) << entry;
        EXPECT_EQ(copy->displayString() ? copy->displayString() : "(none)", shown) << entry;
    }
}

TEST(CellRecord, FieldsComeInTheirOrder) {
    HeldStore store;
    store->setCellToNumber(at(1, 2), 3);
    const ByteBuffer record = store->findCell(at(1, 2))->writeCellRecord(1);
    TypedUnarchiver u(record);
    EXPECT_EQ(u.decodeDoubleBits(), at(1, 2).bits);
    EXPECT_EQ(u.decodeInt(), 0);
    const ByteBuffer value = u.decodeTaggedPart(kCellValuePart);
    const TaggedPartHeader index = u.decodeTaggedPartHeader();
    // Spelled as a number, the tag pins the stored layout, so a changed constant would fail here.
    EXPECT_EQ(index.tag, 0x80000008u);
    EXPECT_EQ(index.length, 4u);
    // No format was set on this cell, so it refers to entry 0.
    EXPECT_EQ(u.decodeUInt(), 0u);
    u.decodeTaggedPart(kCellInputPart);
    EXPECT_TRUE(u.atEnd());
    Value v;
    v.readValueRecord(value);
    EXPECT_EQ(v.number, 3);
}

TEST(CellRecord, DamagedRecordsAreRefusedAndChangeNothing) {
    HeldStore store;
    // The target starts as a listed formula, so a refused read that had already replaced the input
    // or dropped the list entry would change the state.
    store->setCellString(at(0, 0), "=1+2", 0, nullptr, nullptr, 0);
    ACell* cell = store->findCell(at(0, 0));
    HeldStore source;
    // The target store lacks this colour. A read that added the format before finding damage
    // further on would raise the format count.
    source->setCellToColor(at(2, 3), 0xff);
    source->setCellString(at(2, 3), "=A1*2", 0, nullptr, nullptr, 0);
    const ByteBuffer good = source->findCell(at(2, 3))->writeCellRecord(0);

    // A noisy record that reads may move the cell elsewhere; no cell is
    // created or deleted here, so the pointer holds.
    const recordfaults::Load load = [&](const ByteBuffer& bytes) { cell->readCellRecord(&store.cells, bytes); };
    const recordfaults::State state = [&]() { return stateOf(store.cells, cell); };
    recordfaults::expectEveryTruncationRejected(good, load, state);

    HandRecord r;
    const auto rejected = [&](const HandRecord& bad, const char* what) {
        recordfaults::expectRejected(bad.bytes(), load, state, what);
    };
    HandRecord badAddress = r;
    badAddress.address = CellAddress::none().bits;
    rejected(badAddress, "no-cell address");
    // A cell's own position carries no absolute mark, so row 1 with that bit set is refused.
    badAddress.address = makeAddress(kAbsoluteBit | 1, 0).bits;
    rejected(badAddress, "absolute address");
    HandRecord badIndex = r;
    badIndex.formatTag = kTaggedPartBit | kCellFormatIndexPart;
    // Index 7 would need a table of at least eight formats.
    badIndex.formatIndex = 7;
    rejected(badIndex, "format index beyond the table");
    HandRecord badTag = r;
    badTag.formatTag = kTaggedPartBit | 5;
    rejected(badTag, "unknown format tag");
    HandRecord swapped = r;
    // Both parts keep valid tags and lengths and are sound in themselves; just their contents sit
    // in the wrong place.
    std::swap(swapped.valuePart, swapped.inputPart);
    rejected(swapped, "value and input exchanged");
    HandRecord badValue = r;
    badValue.valuePart = ByteBuffer{'i'};
    rejected(badValue, "damaged value");
    HandRecord noText = r;
    // The leading 0 means no text follows, unlike the 1 in inputRecord. With the 16 program bytes
    // refused there is nothing to compile instead, so the whole record must fail.
    noText.inputPart = [] {
        TypedArchiver a;
        a.encodeInt(0);
        a.encodeInt(16);
        a.encodeData(ByteBuffer(16, 0xEE));
        a.encodeInt(0);
        return a.takeData();
    }();
    rejected(noText, "a refused program with no text to compile");

    ByteBuffer trailing = good;
    trailing.pop_back();  // the end marker
    TypedArchiver extra;
    extra.encodeInt(1);
    // The extra archive brings its own end marker, so the joined bytes are properly closed and the
    // surplus int is the sole fault.
    const ByteBuffer more = extra.takeData();
    trailing.insert(trailing.end(), more.begin(), more.end());
    recordfaults::expectRejected(trailing, load, state, "fields after the input");

    // Runs last because an altered record that still reads may legitimately change the cell.
    recordfaults::expectNoisySurvives(good, load, state, 1500);
}

TEST(CellRecord, ARecordIsReadIntoAStore) {
    // This cell belongs to no store. Even a sound record is refused then, as its format and
    // formula have no table or list to go into.
    HeldCell loose;
    HandRecord r;
    EXPECT_THROW(loose->readCellRecord(nullptr, r.bytes()), ArchiveError);
}

TEST(CellRecord, AFontTheSheetLacksBecomesFontZero) {
    HeldStore store;
    HandRecord r;
    Format f;
    f.init();
    f.fontNum = 99;
    // A colour is set beside the missing font to show that the font alone is replaced and the rest
    // of the format is kept.
    f.textColor = 0x0000ff;
    r.formatPart = f.writeFormatRecord();
    ACell* cell = store->newCell(at(2, 3));
    cell->readCellRecord(&store.cells, r.bytes());
    EXPECT_EQ(cell->getFormat().fontNum, 0);
    EXPECT_EQ(cell->getFormat().textColor, 0x0000ffu);
    EXPECT_EQ(cell->valueNumber(), 4);
}

TEST(CellRecord, AStoredProgramThatFailsValidationIsCompiledAgainFromItsText) {
    HeldStore store;
    HandRecord r;
    // The 24 filler bytes are no valid program, but the text beside them compiles, so the read
    // succeeds where a record without text would be refused.
    r.inputPart = inputRecord("=1+2", ByteBuffer(24, 0xEE));
    ACell* cell = store->newCell(at(2, 3));
    cell->readCellRecord(&store.cells, r.bytes());
    EXPECT_TRUE(cell->hasFormula());
    EXPECT_FALSE(cell->input().programRejected);
    EXPECT_EQ(store->formulaList().count(), 1);

    // The same program compiled from the text is what a fresh entry gives.
    HeldStore fresh;
    fresh->setCellString(at(2, 3), "=1+2", 0, nullptr, nullptr, 0);
    const ACell* typed = fresh->findCell(at(2, 3));
    // An ASSERT, because memcmp over unequal lengths could read past the shorter program.
    ASSERT_EQ(cell->programLength(), typed->programLength());
    EXPECT_EQ(std::memcmp(cell->program(), typed->program(), typed->programLength()), 0);

    // A text that does not compile leaves the text and error 2.
    r.inputPart = inputRecord("=1+", ByteBuffer(24, 0xEE));
    cell = store->findCell(at(2, 3));
    cell->readCellRecord(&store.cells, r.bytes());
    EXPECT_FALSE(cell->hasFormula());
    EXPECT_STREQ(cell->input().theString, "=1+");
    EXPECT_EQ(cell->value().type, kValueError);
    EXPECT_EQ(cell->valueError(), kErrFormula);
    // The first read had listed the cell, so a count of 0 shows that the second one also took it
    // off the list.
    EXPECT_EQ(store->formulaList().count(), 0);
}

TEST(CellRecord, AFullFormatIsInternedIntoTheReadingStore) {
    HeldStore source;
    source->setCellToColor(at(0, 0), 0xabcdef);
    source->setCellToNumber(at(0, 0), 1);
    const ByteBuffer record = source->findCell(at(0, 0))->writeCellRecord(0);
    HeldStore target;
    // The target gets the same colour through another cell, so the format being read already has
    // an entry.
    target->setCellToColor(at(5, 5), 0xabcdef);
    const int existing = target->findCell(at(5, 5))->format;
    ACell* cell = target->newCell(at(0, 0));
    cell->readCellRecord(&target.cells, record);
    EXPECT_EQ(cell->format, existing);
    // Entry 0 and the shared colour make two; a third would mean the read had added a duplicate.
    EXPECT_EQ(target->formats().count(), 2);
}

}  // namespace vorn
