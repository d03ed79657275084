#pragma once
// One cell of a sheet: its address, value, the text the user entered (with
// the compiled program when it is a formula), its format by position in the
// store's unique-format table, the text to show and a flag word. Cells live
// by value in the row arrays of their store and are moved bit for bit there,
// so ACell is a plain record with explicit init and free and no destructor.
// A million cells are held, so the record is 32 bytes: a plain constant
// keeps its content in the record itself, everything else in a part of its
// own (see the private part below).
//
// The store is the one the cell's link word knows, and the workbook is the
// store's, so a cell carries neither twice. The cell owns its display
// string, its value's string and its input's text and program, each with a
// single owner: a string value is the cell's own copy, never a borrow of the
// input text.
//
// A cell never changes a format-table entry: giving it another format
// interns a changed copy and points this cell alone at it.
//
// Spread over:
//   ACell.cpp          set-up and teardown, the owners, the format and the
//                      borders
//   ACellCompact.cpp   the compact and the full form of the content
//   ACellCopy.cpp      copying and moving the content, turning it between
//                      number and text and clearing parts of it
//   ACellEntry.cpp     new content as it is entered, a formula compiled and
//                      evaluated
//   ACellValue.cpp     reading the value, a stale formula evaluated first
//   ACellDisplay.cpp   the text shown with its colour, alignment and spill
//   ACellRecord.cpp    the cell's record in the file
//   formula/Eval2.cpp  running the compiled formula (the interpreter)

#include "engine/CellAddress.h"
#include "engine/FlagBits.h"
#include "engine/Format.h"
#include "engine/Geometry.h"
#include "formula/Input.h"
#include "formula/Value.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/Zone.h"

#include <cstddef>
#include <cstdint>

namespace vorn {

class Cells;
class DisplayFormatter;
class WorkbookMgr;

// Evaluation states of a cell (the two-bit `recalc` field).
enum CellRecalcState : unsigned {
    kRecalcStale = 0,
    kRecalcEvaluating = 1,  // read now: error 5, circular reference
    kRecalcDeferred = 2,    // cut off at the nesting limit (error 21)
    kRecalcDone = 3,
};

// Spill count meaning "to be worked out again".
inline constexpr unsigned kBleedUnknown = 255;

// Kinds of the nested parts of a cell record.
inline constexpr std::uint32_t kCellValuePart = 6;
inline constexpr std::uint32_t kCellFormatPart = 7;
inline constexpr std::uint32_t kCellFormatIndexPart = 8;
inline constexpr std::uint32_t kCellInputPart = 9;

// Numbers a cell accepts; beyond them an entry gives error 6.
inline constexpr double kLargestCellNumber = 1e305;

// The flag word, from bit 0: shownOnDemand (1), 10 reserved bits, dfType (2), keep (1),
// recalc (2), rBleed (8), lBleed (8).
struct _coi {
    std::uint32_t bits = 0;

    using ShownOnDemand = FlagBits<0, 1>;
    using Trash = FlagBits<1, 10>;
    using DfType = FlagBits<11, 2>;
    using Keep = FlagBits<13, 1>;
    using Recalc = FlagBits<14, 2>;
    using RBleed = FlagBits<16, 8>;
    using LBleed = FlagBits<24, 8>;

    unsigned trash() const { return Trash::get(bits); }
    unsigned shownOnDemand() const { return ShownOnDemand::get(bits); }
    void setShownOnDemand(unsigned v) { ShownOnDemand::set(bits, v); }
    unsigned dfType() const { return DfType::get(bits); }
    void setDfType(unsigned v) { DfType::set(bits, v); }
    unsigned keep() const { return Keep::get(bits); }
    void setKeep(unsigned v) { Keep::set(bits, v); }
    unsigned recalc() const { return Recalc::get(bits); }
    void setRecalc(unsigned v) { Recalc::set(bits, v); }
    unsigned rBleed() const { return RBleed::get(bits); }
    void setRBleed(unsigned v) { RBleed::set(bits, v); }
    unsigned lBleed() const { return LBleed::get(bits); }
    void setLBleed(unsigned v) { LBleed::set(bits, v); }
};

// The full form of a cell's content (see ACell's private part).
struct CellPart {
    Input input;
    Value value;
    char* display = nullptr;  // owned, may be null
};

class ACell {
public:
    // A walk over a range reads address, flags and, for a plain number,
    // the payload, all within the 32-byte record.
    CellAddress address;
    _coi theFlags;
    int format = 0;  // position in the store's unique-format table

    // The content, read and written through these, not by field: how a
    // cell holds its value, input and shown text is the record's own.
    // The value as it stands (a stale formula is not evaluated): a borrowed
    // view that owns nothing, so it is never freed and is good until the
    // cell changes.
    const Value value() const;
    // Whether a string value is the cell's own copy.
    bool ownsValueString() const { return isFull() ? fullPart()->value.malloced != 0 : kind() == kCompactString; }
    double valueNumber() const {
        if (isFull()) return fullPart()->value.number;
        return kind() == kCompactNumber ? payload_.number : 0.0;
    }
    int valueError() const {
        if (isFull()) return fullPart()->value.error;
        return kind() == kCompactError || kind() == kCompactErrorNoText ? payload_.error : 0;
    }
    bool hasEmptyValue() const { return isFull() ? fullPart()->value.isEmpty() : kind() == kCompactEmpty; }
    // The slot a formula's run leaves its result in.
    Value& resultValue() {
        keepShownText();
        return part().value;
    }
    // The input: the typed text, the compiled program and their flags.
    Input& input() {
        keepShownText();
        return part().input;
    }
    // The typed text (a formula's rebuilt first when its references moved).
    const char* inputText();
    // The text as stored, not rebuilt; may be null.
    const char* typedText() const;
    // The compiled program and its length in bytes (null and 0: none).
    const std::uint8_t* program() const { return isFull() ? fullPart()->input.rpnStack : nullptr; }
    int programLength() const { return isFull() ? fullPart()->input.formulaLen() : 0; }
    bool ownsInput(const Input* in) const { return isFull() && in == &fullPart()->input; }
    // The store the cell belongs to (null: none), without any other change.
    void setStore(Cells* cells) {
        if (cells != myCells()) keepShownText();
        placeInStore(cells);
    }
    // The same for a cell about to be freed: nothing of it is shown again.
    void leaveStoreForFree() {
        theFlags.setShownOnDemand(0);
        placeInStore(nullptr);
    }
    // The text to show, as last built; may be null. A constant's text is
    // made as it is read (good until the next few reads).
    const char* displayString() const;

    // Life and owners.
    // An empty cell at the address, without owners: no display string,
    // dfType 0, flags reset, the empty value, no input.
    void init(CellAddress at);
    // Frees what the cell owns and resets the flags; a formula cell leaves
    // its store's formula list. The address becomes (maxCoord, maxCoord), so
    // a freed record sorts last.
    void free();
    // The cell's store, format entry 0, and the input on the store. The
    // workbook is the store's own.
    void setOwners(Cells* cells, WorkbookMgr* book);
    // For a cell taken over by another store: its format is interned there,
    // a display format the workbook does not have becomes General (in a copy
    // for this cell), the display is rebuilt.
    void cleanUpWithOwners(Cells* cells, WorkbookMgr* book);
    // Format entry 0; display rebuilt.
    void clearFormat();

    Cells* myCells() const {
        return isFull() ? fullPart()->input.myCells : reinterpret_cast<Cells*>(link_ & ~kLinkTagMask);
    }
    WorkbookMgr* myBook() const;
    Zone* myZone() const { return defaultZone(); }
    // The cell's format (the plain default format for a cell without store).
    const Format& getFormat() const;
    // Points this cell at an entry equal to the format, added when new.
    void setFormat(const Format& f);
    bool hasFormula() const { return isFull() && fullPart()->input.hasProgram(); }

    // Flags.
    void resetFlags();
    void resetBleed() {
        theFlags.setRBleed(kBleedUnknown);
        theFlags.setLBleed(kBleedUnknown);
    }
    unsigned recalc() const { return theFlags.recalc(); }
    // A formula entering or leaving the evaluated state changes what its
    // column reads as (engine/ColumnStamps.h).
    void setRecalc(unsigned state) {
        if (hasFormula() && (state == kRecalcDone) != (theFlags.recalc() == kRecalcDone)) noteValueChanged();
        theFlags.setRecalc(state);
    }
    // Moves the change stamp of the cell's column in its store.
    void noteValueChanged();

    // The cell record.
    // "d" address, "i" dfType, then the value part, the format part (in full,
    // or with indexForm non-zero as the index into the store's table) and the
    // input part.
    ByteBuffer writeCellRecord(char indexForm);
    // The same fields, into a stream being written (a part of a row).
    void writeCellFields(TypedArchiver& archiver, char indexForm);
    // Rebuilds this cell from a record, on store (null: the cell's own). A
    // damaged record (a bad address, a missing or misplaced part, a format
    // index outside the store's table, a damaged nested record, bytes after
    // the last part) raises ArchiveError and leaves the cell as it was. A
    // font outside the store's font table becomes font 0. A stored program
    // that fails validation is compiled again from its text; a text that
    // does not compile leaves the cell with its text and error 2.
    void readCellRecord(Cells* store, ByteView data);
    // The same in two steps, so that the records of a sheet's cells can be
    // decoded on other threads and taken in, in order, on the store's:
    // decodeCellRecord decodes and checks all a record holds (everything
    // readCellRecord checks but the format index, which needs the store) and
    // touches nothing shared; takeDecodedRecord checks that index and makes
    // this cell from the rest, as readCellRecord would.
    class DecodedRecord;
    static DecodedRecord decodeCellRecord(ByteView data);
    void takeDecodedRecord(Cells* store, DecodedRecord& record);

    // Setting content. Each sets both spill counts to 255 and rebuilds the
    // display string unless said otherwise.
    // Typed or imported text, decided by the format's entry mode. The int
    // argument has no effect; errStart and errEnd (may be null) receive the
    // span of a bad entry; prefixes enables the caret, backslash and double
    // quote label prefixes (the apostrophe works always). Returns 1, the
    // compiler's result for a formula, or 0 for an entry refused by a
    // numbers-only or dates-only cell.
    int setString(const char* text, int unused, int* errStart, int* errEnd, Cells* store, int prefixes);
    // A constant string (a null text gives the empty value).
    void setString(const char* text);
    void setNumber(double number);
    void setError(int code);
    void setValue(const Value* v);
    // Compiled, stale, value 0, in the formula list; not evaluated, display
    // not rebuilt.
    void setFormula(const char* text);
    // Compiled; nothing else.
    void setExcelFormula(const char* text);
    void setToDateFormat(Cells* store);
    // Lotus worksheet entries: the format byte first, then the content.
    void setNumber(double number, char lotus);
    void setString(const char* text, char lotus);
    // Returns 1 when the formula does not compile, else 0.
    int setFormula(const char* text, char lotus, Cells* store, double number);
    // Tally worksheet entries; display not rebuilt.
    int setTallyString(const char* text);

    // Reading values. A stale formula is evaluated first; a formula being
    // evaluated gives error 5 and nothing else.
    void getValue(Value& out, int& err, Cells* store);
    void getNumber(double& n, int& err, Cells* store);
    void getNumber(int& n, int& err, Cells* store);
    void forceCalc(Cells* store);
    int getValueType() const {
        if (isFull()) return fullPart()->value.type;
        switch (kind()) {
        case kCompactNumber: return kValueNumber;
        case kCompactString: return kValueString;
        default: return kValueError;
        }
    }
    const char* getValueString() const {
        if (isFull()) return fullPart()->value.type == kValueString ? fullPart()->value.string : nullptr;
        return kind() == kCompactString ? payload_.string : nullptr;
    }

    // Runs the cell's program on store (the interpreter's).
    void executeRpn(Cells* store, int deref);

    // Copying and moving.
    // A deep copy of the other cell's value and input, its address and
    // flags; the format becomes an entry of this cell's store equal to the
    // other's. A cell without a store takes the other's.
    void copyFrom(const ACell* other);
    // The same, but value and input change hands.
    void grabFrom(ACell* other);
    // Moves the address with offsetAddress (clamped to the sheet) and the
    // formula's references by the same offsets as references of this sheet
    // (Input::offsetBy with key 0; the key argument is not passed on).
    void offsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks);
    // Only the formula's references move, with the given key.
    void inputOffsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks);
    // The formula's text was rebuilt and no longer compiles: the cell leaves
    // the formula list and shows the formula error.
    void dropBrokenFormula();
    // Packs the value's string, then the input text, into block from offset;
    // returns the offset after them.
    int moveStringTo(char* block, int offset);
    void reconnect(char* base);

    // Conversions and clearing.
    void convertToValue();
    void convertNumToStr(Cells* store);
    void convertStrToNum(Cells* store);
    void clearNumericInput();
    void clearStringInput();
    // Value and input emptied; display not rebuilt.
    void clearData();
    // clearData with the flags reset (dfType kept).
    void zapToFormat();
    void clearFormulaValue();

    // Borders, each on a copy of the format for this cell.
    void setBorder(int kind);
    void setTopBorder(int on);
    void setBottomBorder(int on);
    void setLeftBorder(int on);
    void setRightBorder(int on);
    void doBorder(const VRect& cellRect, const VRect& visibleRect);

    // Display.
    // Rebuilds the display string for a display-format code (callers pass
    // the cell's own).
    void setDisplayString(int code);
    // The same in the cell's own display format, looked up once.
    void setDisplayStringInOwnFormat();
    // The same with a given formatter (null: none) in place of the
    // workbook's, for the preview of a display format not yet in the table.
    void setDisplayStringWithPattern(const DisplayFormatter* formatter);
    // The text to show and the type to treat it as (string for the text
    // format): an error's tag (null for the empty value), else the display
    // string, else buffer (when given) emptied.
    const char* valueToString(char* buffer, int& type, Cells* store);
    // The format's alignment; general is right for a number not in the text
    // format and left for everything else.
    int getAlignment() const;
    // The text colour: locked cells of a protected sheet in the protection
    // colour (when the sheet asks for it), negative numbers outside the date
    // and time formats in the alternate colour, else the text colour.
    ColorWord getTheColor(Cells* store) const;
    // Works out lBleed and rBleed, measuring the text in the cell's own font,
    // and shortens the neighbours' spill where this cell's text stops it.
    void calcBleed(Cells* store);

private:
    // A cell holds its content in one of two forms. The common constants
    // (the empty cell, a number typed as its shortest text, a text typed as
    // it stands, an error with an empty or no input) are compact: the link
    // word is the store with the kind in its low bits, the payload the
    // number, the owned text or the error code. Everything else (formulas,
    // dates, references, inputs that differ from the value, a shown text
    // kept) has the full form: the link word points to a CellPart with the
    // Input, the Value and the shown text, and the payload is unused.
    // Whatever needs the full form asks part(), which makes it; settle()
    // makes a cell compact again where it can.
    enum : std::uintptr_t {
        kCompactEmpty = 0,
        kCompactNumber = 1,
        kCompactString = 2,
        kCompactError = 3,        // input ""
        kCompactErrorNoText = 4,  // no input
        kLinkFull = 7,
        kLinkTagMask = 7,
    };
    union Payload {
        double number;
        char* string;
        std::int32_t error;
    };
    Payload payload_{};
    std::uintptr_t link_ = 0;

    bool isFull() const { return (link_ & kLinkTagMask) == kLinkFull; }
    std::uintptr_t kind() const { return link_ & kLinkTagMask; }
    CellPart* fullPart() const { return reinterpret_cast<CellPart*>(link_ & ~kLinkTagMask); }
    // Inline: the interpreter asks for it several times a formula.
    CellPart& part() { return isFull() ? *fullPart() : makePart(); }
    CellPart& makePart();
    Value& val() { return part().value; }
    Input& in() { return part().input; }
    void placeInStore(Cells* cells);
    void settle();
    // A content read from a record taken in the compact form settle() would
    // give it (compact, as compactFormOf found it), without making the full
    // form first; false, with nothing changed, when it has none. A text value
    // changes hands.
    bool takeCompact(Cells* store, Value& value, std::uintptr_t compact);
    // The compact form of a value and an input, kLinkFull when there is
    // none. onlyText is the input's text when the input is that text alone
    // (no program, none refused), else null; noInput: the input holds
    // nothing.
    static std::uintptr_t compactFormOf(const Value& v, const char* onlyText, bool noInput);
    // What a compact cell of that form keeps of v (a text stays v's).
    static Payload payloadOf(std::uintptr_t compact, const Value& v);
    // The typed text of a compact cell (null for none); a number's is made
    // in number.
    const char* compactText(char (&number)[32]) const;
    // Frees what the content owns, leaving an empty compact cell on store.
    void dropContent(Cells* store);
    char* heldDisplay() const { return isFull() ? fullPart()->display : nullptr; }

    // Notes the change of the cell's value when the setter it guards ends,
    // whichever way it returns.
    struct ValueChangeNote {
        ACell& cell;
        ~ValueChangeNote() { cell.noteValueChanged(); }
    };

    // Empties a constant (not a formula) cell whose value has that type.
    void clearConstantOfType(int type);
    template <class Change>
    void changeFormat(Change change);
    void setOwnDisplayString(const char* text);
    void showDisplayText(const char* text, std::size_t length);
    // A constant shown in its own display format keeps no text: it is made
    // from value, format and the display-format table when read. Before
    // anything that changes these without building the text again, the
    // text as it stands is kept, so what is shown does not change.
    void keepShownText();
    template <class Show>
    void makeDisplayText(int code, bool settle, bool build, Show show);
    void showOnDemand(int code);
    void leaveFormulaList();
    void evaluateIfStale(Cells* store, int& err, bool& circular);
    void compileAndEvaluate(int* errStart, int* errEnd, Cells* store, int& result);
    void setSideBorder(unsigned which, int on);
};

template <class Change>
void ACell::changeFormat(Change change) {
    Format copy = getFormat();
    change(copy);
    setFormat(copy);
}

static_assert(sizeof(ACell) == 32, "cells are held by value by the million");

// A cell record as decodeCellRecord leaves it. It owns its value's text
// until a cell takes it in; its program is a view into the record's bytes,
// which must be kept until then.
class ACell::DecodedRecord {
public:
    DecodedRecord() = default;
    DecodedRecord(DecodedRecord&& other) noexcept;
    DecodedRecord& operator=(DecodedRecord&& other) noexcept;
    DecodedRecord(const DecodedRecord&) = delete;
    DecodedRecord& operator=(const DecodedRecord&) = delete;
    ~DecodedRecord() { value_.free(); }

private:
    friend class ACell;
    CellAddress at_{};
    unsigned dfType_ = 0;
    Value value_;
    // The format stored in full, or its position in the store's table.
    bool indexed_ = false;
    std::uint32_t index_ = 0;
    Format format_;
    Input::StoredFields input_;
    // What compactFormOf makes of value and input.
    std::uintptr_t compact_ = kLinkFull;
};

}  // namespace vorn
