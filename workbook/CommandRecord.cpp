/*
 * Turns a command button's record into a typed stream and back. The stream holds four frame values
 * and the type, then the action if the type is not 0, then the argument if the type has the
 * argument bit; reader and writer must keep this order. Archive errors leave readCommandRecord
 * under one common prefix.
 */
#include "workbook/CommandRecord.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cmath>

namespace vorn {

namespace {

// Far past any screen: a frame beyond it is damage, not a place.
constexpr float kLargestCoordinate = 100000.0f;

[[noreturn]] void damaged(const std::string& what) { throw ArchiveError("command button record: " + what); }

}  // namespace

// The limits 0 and 100000 are both accepted. readCommandRecord asks only for finite values, so a
// frame it accepts can still fail here.
bool commandFrameIsUsable(const std::array<float, 4>& frame) {
    for (float value : frame)
        if (!std::isfinite(value) || value < 0.0f || value > kLargestCoordinate) return false;
    return true;
}

std::string decodeCommandText(TypedUnarchiver& in, const char* what) {
    const std::uint32_t encoding = in.decodeUInt();
    if (encoding != kASCIIStringEncoding && encoding != kUTF8StringEncoding)
        throw ArchiveError(std::string(what) + " in encoding " + std::to_string(encoding) + " where text was expected");
    const ByteView bytes = in.decodeDataView();
    return textFromEncodedBytes(encoding, bytes.data(), bytes.size());
}

ByteBuffer writeCommandRecord(const CommandRecord& record) {
    TypedArchiver out;
    for (float value : record.frame) out.encodeFloat(value);
    out.encodeUInt(record.type);
    if (record.type != 0) {
        out.encodeString(record.action);
        // The reader expects an argument whenever the bit is set, so a missing one is written as
        // an empty string.
        if ((record.type & kCommandArgumentBit) != 0) out.encodeString(record.argument.value_or(std::string()));
    }
    return out.takeData();
}

CommandRecord readCommandRecord(const ByteBuffer& body) {
    CommandRecord record;
    try {
        TypedUnarchiver in(body);
        for (float& value : record.frame) value = in.decodeFloat();
        // Not a place on any screen, and a NaN would not even read back as
        // the record that was read.
        for (float value : record.frame)
            if (!std::isfinite(value)) damaged("the frame is not a rectangle");
        // The cleaned type, not the stored one, decides which fields are read next.
        record.type = cleanCommandType(in.decodeUInt());
        if (record.type != 0) {
            record.action = in.decodeString();
            if ((record.type & kCommandArgumentBit) != 0) record.argument = decodeCommandText(in, "the argument");
        }
        if (!in.atEnd()) damaged("values after the command at byte " + std::to_string(in.position()));
    } catch (const ArchiveError& error) {
        const std::string text = error.what();
        // Errors from damaged() already have the prefix and go on unchanged; others get it once.
        if (text.rfind("command button record:", 0) == 0) throw;
        damaged(text);
    }
    return record;
}

}  // namespace vorn
