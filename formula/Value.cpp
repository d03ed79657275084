/*
 * Fills a tagged value, reads it back and moves its content between values, keeping to the rule
 * that a string is freed only while malloced is 1. The string setters and copyFrom copy text that
 * may lie in the old string before they free it. The number and value readers answer from the
 * stored fields, and for a reference go to the cell store through the Cells pointer. moveStringTo
 * replaces the string pointer by an offset into a shared block; until reconnect restores it, no
 * method that reads the text may be called.
 */
#include "formula/Value.h"

#include "engine/Rounding.h"
#include "formula/CellAccess.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn {

namespace {

char* ownedCopy(Zone* zone, const char* text, std::size_t length, std::size_t spare) {
    // The block comes zeroed, so a spare of 1 or more supplies the terminator; "abc" with spare 10
    // takes 13 bytes.
    auto* block = static_cast<char*>(zoneCalloc(zone, length + spare, 1));
    if (length) std::memcpy(block, text, length);
    return block;
}

// The cell a reference reads: the address without its absolute marks; the
// no-cell address has none.
bool lookupAddress(CellAddress a, CellAddress& out) {
    if (a.isNone()) return false;
    out = makeAddress(rowOfAddress(a), colOfAddress(a));
    return true;
}

}  // namespace

int intOfNumber(double n) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(n)) return 0;
    const double whole = vornrint(n);
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

// True when text lies inside the string this Value owns, so that freeing that
// string first would leave text dangling.
bool Value::ownsTextAt(const char* text) const {
    if (!text || !malloced || !string) return false;
    const auto p = reinterpret_cast<std::uintptr_t>(text);
    const auto start = reinterpret_cast<std::uintptr_t>(string);
    // The end is inclusive, because a pointer to the terminator is an empty string that would
    // dangle too: "abc" at 1000 covers 1000 to 1003.
    return p >= start && p <= start + std::strlen(string);
}

void Value::setStringWithSame(const char* text) {
    if (ownsTextAt(text)) {
        // Borrowing from ourselves would lose the text when we free it.
        setStringWithCopy(text);
        return;
    }
    free();
    type = kValueString;
    // The cast only stores the pointer; free() has left malloced at 0, so this text is not freed
    // here and must outlive its use.
    string = const_cast<char*>(text);
}

void Value::setStringWithCopy(const char* text) {
    char* copy = text ? ownedCopy(myZone(), text, std::strlen(text), 1) : nullptr;
    free();
    type = kValueString;
    string = copy;
    malloced = copy ? 1 : 0;
}

void Value::setStringWithLen(const char* text, int n) {
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    // Text need not be terminated within n bytes, as strnlen stops at size. "ab" with n = 4 copies
    // 2 bytes into a block of 9; a negative n counts as 0.
    const std::size_t length = text ? strnlen(text, size) : 0;
    auto* block = static_cast<char*>(zoneCalloc(myZone(), size + 5, 1));
    if (length) std::memcpy(block, text, length);
    free();
    type = kValueString;
    string = block;
    malloced = 1;
}

void Value::_setAddress(CellAddress a, std::uint16_t key) { _setAddress(a, key, kCacheLookUp); }

void Value::_setAddress(CellAddress a, std::uint16_t key, int cache) {
    free();
    type = kValueAddress;
    c1 = a;
    // An address has no second corner, so c2 carries the cache word in its column word.
    c2 = makeAddress(0, static_cast<std::uint32_t>(cache));
    sh = key;
}

void Value::setAddressCache(int cache) {
    if (type == kValueAddress) c2 = makeAddress(0, static_cast<std::uint32_t>(cache));
    sh = 0;
}

void Value::_setRange(CellAddress first, CellAddress second, std::uint16_t key) {
    free();
    type = kValueRange;
    c1 = first;
    c2 = second;
    sh = key;
}

CellAddress Value::getAddress(std::uint16_t& key) const {
    key = sh;
    return c1;
}

CellAddress Value::getAddress(int& cache, std::uint16_t& key) const {
    // The mask drops the sign: kCacheLookUp (-2) comes out as 1073741822, so test for it with
    // cacheWord() instead.
    cache = static_cast<int>(c2.colWord() & kCoordMask);
    key = sh;
    return c1;
}

void Value::getRange(CellAddress& first, CellAddress& second, std::uint16_t& key) const {
    first = c1;
    second = c2;
    key = sh;
}

void Value::getNumber(double& n, int& err, Cells* cells) const {
    err = 0;
    if (type == kValueNumber || type == kValueDate)
        n = number;
    else
        _getNumber(n, err, cells);
}

void Value::getNumber(int& n, int& err, Cells* cells) const {
    err = 0;
    if (type == kValueNumber || type == kValueDate)
        n = intOfNumber(number);
    else
        _getNumber(n, err, cells);
}

// Unlike getNumber, this leaves err alone unless the value is an error or a cell is read, so a
// direct caller must set err beforehand.
void Value::_getNumber(double& n, int& err, Cells* cells) const {
    n = 0.0;
    if (type == kValueError) {
        err = error;
        return;
    }
    if (type == kValueNumber || type == kValueDate) {
        n = number;
        return;
    }
    // A range reads its first corner only. Its c2 is a real corner, so the cache word is tested
    // for an address alone.
    if ((type == kValueAddress && cacheWord() == kCacheLookUp) || type == kValueRange) {
        CellAddress at;
        if (cells && lookupAddress(c1, at) && !cellNumberAt(cells, at, n, err)) n = 0.0;
    }
}

void Value::_getNumber(int& n, int& err, Cells* cells) const {
    n = 0;
    if (type == kValueError) {
        err = error;
        return;
    }
    if (type == kValueNumber || type == kValueDate) {
        n = intOfNumber(number);
        return;
    }
    if ((type == kValueAddress && cacheWord() == kCacheLookUp) || type == kValueRange) {
        CellAddress at;
        if (cells && lookupAddress(c1, at) && !cellIntAt(cells, at, n, err)) n = 0;
    }
}

void Value::_getValue(Value& out, int& err, Cells* cells) const {
    Value result;
    switch (type) {
    case kValueError:
        result.type = kValueError;
        result.error = error;
        err = error;
        break;
    case kValueNumber:
    case kValueDate:
        result.type = type;
        result.number = number;
        break;
    case kValueString:
        result.type = kValueString;
        // result.malloced stays 0, so out borrows the text and must not be used after this value
        // frees it.
        result.string = string;
        break;
    case kValueAddress:
    case kValueRange: {
        CellAddress at;
        const bool lookUp = type == kValueRange || cacheWord() == kCacheLookUp;
        if (lookUp && cells && lookupAddress(c1, at)) {
            Value found;
            if (cellValueAt(cells, at, found, err))
                result = found;  // takes over whatever the store handed out
        }
        break;
    }
    default:
        break;
    }
    // Going on would free an owned string and then store the dangling pointer back.
    if (&out == this && type == kValueString) return;  // lending our text to ourselves changes nothing
    out.free();
    out = result;
}

void Value::copyFrom(const Value* other) {
    if (other == this) return;
    if (!other) {
        free();
        return;
    }
    // Copy before emptying: other may borrow the text this value owns.
    char* copy = nullptr;
    if (other->type == kValueString && other->string)
        copy = ownedCopy(myZone(), other->string, std::strlen(other->string), 10);
    const Value source = *other;
    free();
    switch (source.type) {
    case kValueNumber:
    case kValueDate:
        type = source.type;
        number = source.number;
        break;
    case kValueString:
        type = kValueString;
        string = copy;
        malloced = copy ? 1 : 0;
        break;
    case kValueAddress:
    case kValueRange:
        type = source.type;
        c1 = source.c1;
        c2 = source.c2;
        sh = source.sh;
        break;
    case kValueError:
        // No type is set, since free() has already made this an error value.
        error = source.error;
        break;
    default:
        break;
    }
}

void Value::grabFrom(Value* other) {
    // A null other leaves this value as it is, whereas copyFrom empties it.
    if (!other || other == this) return;
    if (malloced && string) {
        if (other->type == kValueString && other->string == string) {
            // other only borrows our own text: we keep it, owned.
            type = kValueString;
            // Both records may be marked as owner after a bitwise copy; clearing one keeps the
            // block from being freed twice.
            other->malloced = 0;
            return;
        }
        if (other->type == kValueString && ownsTextAt(other->string)) {
            // other points further into our block, as "llo" does in "hello", so its text is copied
            // before the block goes. Value has no destructor, so the copy's block survives this
            // scope.
            Value copy;
            copy.setStringWithCopy(other->string);
            zoneFree(myZone(), string);
            string = copy.string;
            malloced = 1;
            type = kValueString;
            other->malloced = 0;
            return;
        }
        zoneFree(myZone(), string);
    }
    string = nullptr;
    malloced = 0;
    type = other->type;
    switch (other->type) {
    case kValueNumber:
    case kValueDate:
        number = other->number;
        break;
    case kValueString:
        string = other->string;
        // A borrowed string stays borrowed: malloced is taken over as it stands.
        malloced = other->malloced;
        other->malloced = 0;
        break;
    case kValueAddress:
    case kValueRange:
        c1 = other->c1;
        c2 = other->c2;
        sh = other->sh;
        break;
    case kValueError:
        error = other->error;
        break;
    default:
        break;
    }
}

int Value::packedSize() const {
    if (type != kValueString || !string) return 0;
    return static_cast<int>(std::strlen(string)) + 1;
}

int Value::moveStringTo(char* block, int offset) {
    if (type != kValueString) return offset;
    if (!string) {
        // Offset 0 is a valid place in the block and looks like a null pointer, so a missing text
        // needs its own mark.
        string = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));
        return offset;
    }
    // The block must have packedSize() bytes free at offset, asked for before this call. "abc" at
    // offset 10 fills bytes 10 to 13 and returns 14.
    const std::size_t size = std::strlen(string) + 1;
    std::memcpy(block + offset, string, size);
    if (malloced) zoneFree(myZone(), string);
    string = reinterpret_cast<char*>(static_cast<std::intptr_t>(offset));
    // With malloced at 0, a later free() does not pass the offset to zoneFree as if it were a
    // pointer.
    malloced = 0;
    return offset + static_cast<int>(size);
}

void Value::reconnect(char* base) {
    if (type != kValueString) return;
    const auto offset = reinterpret_cast<std::intptr_t>(string);
    // base may be another block than the one packed into, provided it holds the same bytes; it
    // keeps owning the text and must outlive this value's use of it.
    string = offset == -1 ? nullptr : base + offset;
    malloced = 0;
}

}  // namespace vorn
