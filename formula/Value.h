#pragma once
// The tagged value held by every cell, evaluation-stack slot and macro
// variable: a number, a string, a reference to a cell or a range, an error
// (error 0 being the empty value, "no value"), or a date.
//
// A Value is a plain record: it is copied bit for bit when cells and stack
// slots move, so it has no destructor. It owns its string only when
// `malloced` is 1; whoever holds an owning Value ends it with free(), and
// ownership passes only through grabFrom and the moves of the stack. A
// default-made Value is the empty value.
//
// Spread over:
//   Value.cpp        the kinds of value, their strings and who owns them,
//                    references and their caches, copies and moves
//   ValueRecord.cpp  the value's record in the file

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/Zone.h"

#include <cstdint>

namespace vorn {

class Cells;
class TypedArchiver;
class TypedUnarchiver;

enum ValueType : int {
    kValueNumber = 0,
    kValueString = 1,
    kValueAddress = 2,
    kValueRange = 3,
    kValueError = 4,
    kValueDate = 5,  // a date entered as text; reads as its number everywhere
};

// The cache word of an address (the high word of c2): look the cell up, or
// the cell is known to be absent. Any other word also reads as absent.
inline constexpr int kCacheLookUp = -2;
inline constexpr int kCacheNoCell = -1;

// A number as a whole int: halves away from zero, clamped to the int range
// (NaN gives 0), so that no number turns into an undefined conversion.
int intOfNumber(double n);

// The fields are ordered so that the record packs without holes: a cell
// holds one, and a sheet holds cells by the million. Every zone is the
// default heap, so the zone is not kept in the record.
struct Value {
    std::int8_t type = kValueError;  // a ValueType
    char malloced = 0;
    std::uint16_t sh = 0;
    int error = 0;
    double number = 0.0;
    // The text of a string (UTF-8, zero-terminated). While the cell store has
    // the text packed into a shared block it holds the offset in that block
    // instead (see moveStringTo).
    char* string = nullptr;
    CellAddress c1{};
    CellAddress c2{};

    // The zone the value's strings are allocated in.
    Zone* myZone() const { return defaultZone(); }

    // The empty value, for memory that holds no live Value (nothing is freed).
    void init();
    // Frees an owned string, then makes the empty value.
    void free();
    void empty() { free(); }
    bool isEmpty() const { return type == kValueError && error == 0; }

    void setNumber(double n);
    void setDate(double serial);
    void setError(int code);
    // Borrows text (not freed by this Value).
    void setStringWithSame(const char* text);
    // An owned copy of text (a null text gives a string with no text).
    void setStringWithCopy(const char* text);
    // An owned zeroed block of n+5 bytes holding the first n bytes of text
    // (fewer when text ends sooner).
    void setStringWithLen(const char* text, int n);
    void _setAddress(CellAddress a, std::uint16_t key);
    void _setAddress(CellAddress a, std::uint16_t key, int cache);
    // Re-targets an address: sets its cache word and clears the sheet key,
    // keeping the rest. Only an address has a cache word; on a range the
    // corners stay and only the key is cleared.
    void setAddressCache(int cache);
    void _setRange(CellAddress first, CellAddress second, std::uint16_t key);

    // The cache word of an address as stored.
    int cacheWord() const { return static_cast<std::int32_t>(c2.colWord()); }

    CellAddress getAddress(std::uint16_t& key) const;
    // cache is the cache word masked to its low 30 bits.
    CellAddress getAddress(int& cache, std::uint16_t& key) const;
    void getRange(CellAddress& first, CellAddress& second, std::uint16_t& key) const;

    // The value as a number: numbers and dates give theirs, the rest as
    // _getNumber. err is set to 0 first.
    void getNumber(double& n, int& err, Cells* cells) const;
    void getNumber(int& n, int& err, Cells* cells) const;
    // A string gives 0 with no error; an error gives 0 and its code; a
    // reference reads its (first) cell in cells, no cell giving 0; an address
    // whose cache word is not kCacheLookUp has no cell.
    void _getNumber(double& n, int& err, Cells* cells) const;
    void _getNumber(int& n, int& err, Cells* cells) const;
    // What a reference refers to: an error gives that error in out and err;
    // a reference gives its cell's value, or the empty value when there is no
    // cell. A number or date is copied and a string lent.
    void _getValue(Value& out, int& err, Cells* cells) const;

    // Replaces this value by a copy of other; a string is always copied into
    // an owned block (its length plus 10 bytes), even when other borrows it.
    void copyFrom(const Value* other);
    // Takes over other's content; an owned string changes hands and other
    // keeps only a borrowed pointer. A string this value owned is freed.
    void grabFrom(Value* other);

    // Bytes a string needs in a packed block (text and terminator); 0 for
    // every other value and for a string with no text.
    int packedSize() const;
    // Copies a string's text to block+offset, frees an owned copy, and keeps
    // the offset in `string` (-1 for no text). Returns the offset just past
    // what was copied. Other types are untouched.
    int moveStringTo(char* block, int offset);
    // Turns a packed offset back into a pointer into base (-1 gives null).
    void reconnect(char* base);

    // The Value record: "i" type, then by type: "d" number (number, date);
    // the encoded string (string); "d" c1, "d" c2, "S" sh (address, range);
    // "i" error (error).
    ByteBuffer writeValueRecord() const;
    void writeValueFields(TypedArchiver& archiver) const;
    // Replaces this value by the record's. A damaged record raises
    // ArchiveError and leaves the empty value.
    void readValueRecord(ByteView record);
    void readValueFields(TypedUnarchiver& unarchiver);

private:
    bool ownsTextAt(const char* text) const;
};

// The setters every cell read and stack slot goes through are inline: a
// walk over a long range calls them once a cell.
inline void Value::init() {
    type = kValueError;
    number = 0.0;
    string = nullptr;
    malloced = 0;
    error = 0;
    c1 = CellAddress{};
    c2 = CellAddress{};
    sh = 0;
}

inline void Value::free() {
    if (malloced && string) zoneFree(myZone(), string);
    init();
}

inline void Value::setNumber(double n) {
    free();
    type = kValueNumber;
    number = n;
}

inline void Value::setDate(double serial) {
    free();
    type = kValueDate;
    number = serial;
}

inline void Value::setError(int code) {
    free();
    type = kValueError;
    error = code;
}

}  // namespace vorn
