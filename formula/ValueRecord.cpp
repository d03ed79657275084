#include "formula/Value.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstring>
#include <string>

namespace vorn {

namespace {

// A corner read from a record must be an address a sheet can hold (bit 31 of
// both words clear) or the no-cell value.
CellAddress checkedCorner(std::uint64_t bits, const char* which) {
    const CellAddress a{bits};
    if (!a.isNone() && ((a.rowWord() | a.colWord()) & 0x80000000u))
        throw ArchiveError(std::string("damaged record: value holds an invalid ") + which + " address");
    return a;
}

}  // namespace

void Value::writeValueFields(TypedArchiver& archiver) const {
    switch (type) {
    case kValueNumber:
    case kValueDate:
        archiver.encodeInt(type);
        archiver.encodeDouble(number);
        break;
    case kValueString:
        archiver.encodeInt(type);
        archiver.encodeString(string ? string : "");
        break;
    case kValueAddress:
    case kValueRange:
        archiver.encodeInt(type);
        archiver.encodeDoubleBits(c1.bits);
        archiver.encodeDoubleBits(c2.bits);
        archiver.encodeUShort(sh);
        break;
    case kValueError:
        archiver.encodeInt(type);
        archiver.encodeInt(error);
        break;
    default:
        vornInternalError("value of unknown type %d written as the empty value", type);
        archiver.encodeInt(kValueError);
        archiver.encodeInt(0);
        break;
    }
}

ByteBuffer Value::writeValueRecord() const {
    TypedArchiver archiver;
    writeValueFields(archiver);
    return archiver.takeData();
}

// Everything is decoded before anything is stored, so a record that fails
// half-way leaves the empty value and allocates nothing.
void Value::readValueFields(TypedUnarchiver& unarchiver) {
    free();
    Value read;
    // The type is checked as the int it is stored as: the record keeps it
    // in fewer bits, where a bad type could pass for a good one.
    const int storedType = unarchiver.decodeInt();
    std::string text;
    switch (storedType) {
    case kValueNumber:
    case kValueDate:
        read.number = unarchiver.decodeDouble();
        break;
    case kValueString:
        text = unarchiver.decodeString();
        if (text.find('\0') != std::string::npos)
            throw ArchiveError("damaged record: value string holds a zero byte");
        break;
    case kValueAddress:
        read.c1 = checkedCorner(unarchiver.decodeDoubleBits(), "cell");
        read.c2 = CellAddress{unarchiver.decodeDoubleBits()};
        read.sh = unarchiver.decodeUShort();
        break;
    case kValueRange:
        read.c1 = checkedCorner(unarchiver.decodeDoubleBits(), "first corner");
        read.c2 = checkedCorner(unarchiver.decodeDoubleBits(), "second corner");
        read.sh = unarchiver.decodeUShort();
        break;
    case kValueError:
        read.error = unarchiver.decodeInt();
        break;
    default:
        throw ArchiveError("damaged record: unknown value type " + std::to_string(storedType));
    }
    read.type = static_cast<std::int8_t>(storedType);
    *this = read;
    if (type == kValueString) setStringWithCopy(text.c_str());
}

void Value::readValueRecord(ByteView record) {
    free();
    TypedUnarchiver unarchiver = TypedUnarchiver::viewingInOrder(record);
    Value read;
    read.readValueFields(unarchiver);
    if (!unarchiver.atEnd()) {
        read.free();
        throw ArchiveError("damaged record: value record has fields after its value");
    }
    *this = read;
}

}  // namespace vorn
