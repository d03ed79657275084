/*
 * Turns the view state into a flat typed body and reads it back in the same order, four addresses
 * and then four floats. Two small decoders check the values and throw StopReading, which the
 * reader catches along with the unarchiver's ArchiveError, so a bad value ends the reading without
 * an error reaching the caller.
 */
#include "document/SheetViewRecord.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cmath>

namespace vorn {

namespace {

// A value of the record that cannot be taken: reading stops there.
struct StopReading {};

CellAddress decodeAddress(TypedUnarchiver& unarchiver) {
    const CellAddress address{unarchiver.decodeDoubleBits()};
    // The none address is let through first; otherwise the top bit of both words must be clear, so
    // a word of 0x7FFFFFFF passes and 0x80000000 stops the reading.
    const bool valid = address.isNone() || ((address.rowWord() & 0x80000000u) == 0 && (address.colWord() & 0x80000000u) == 0);
    if (!valid) throw StopReading{};
    return address;
}

double decodeCoordinate(TypedUnarchiver& unarchiver, bool isSize) {
    const float value = unarchiver.decodeFloat();
    // A position may be negative but a size may not: -5 is taken for x and refused for width.
    if (!std::isfinite(value) || (isSize && value < 0.0f)) throw StopReading{};
    return value;
}

}  // namespace

ByteBuffer writeSheetViewRecord(const SheetViewRecord& record) {
    TypedArchiver archiver;
    for (const CellAddress address : {record.address, record.upperLeft, record.lowerRight, record.home})
        archiver.encodeDoubleBits(address.bits);
    archiver.encodeFloat(static_cast<float>(record.visibleRect.x));
    archiver.encodeFloat(static_cast<float>(record.visibleRect.y));
    archiver.encodeFloat(static_cast<float>(record.visibleRect.width));
    archiver.encodeFloat(static_cast<float>(record.visibleRect.height));
    return archiver.takeData();
}

VRect readSheetViewRecord(const ByteBuffer& body, SheetViewRecord& record, bool* complete) {
    if (complete) *complete = false;
    try {
        TypedUnarchiver unarchiver(body);
        record.address = decodeAddress(unarchiver);
        record.upperLeft = record.hlUl = decodeAddress(unarchiver);
        record.lowerRight = record.hlLr = decodeAddress(unarchiver);
        record.home = decodeAddress(unarchiver);
        // Filled apart from the record, so a stop at the height leaves the old visibleRect whole.
        VRect rect;
        rect.x = decodeCoordinate(unarchiver, false);
        rect.y = decodeCoordinate(unarchiver, false);
        rect.width = decodeCoordinate(unarchiver, true);
        rect.height = decodeCoordinate(unarchiver, true);
        record.visibleRect = rect;
        // Bytes left over make complete false, though the fields and the rectangle are still
        // taken.
        if (complete) *complete = unarchiver.atEnd();
        return rect;
    } catch (const ArchiveError&) {
    } catch (const StopReading&) {
    }
    return VRect{};
}

}  // namespace vorn
