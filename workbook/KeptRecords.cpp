/*
 * Builds the empty bodies written for absent records and checks that a kept body is a readable
 * typed stream.
 */
#include "workbook/KeptRecords.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <string>

namespace vorn {

namespace {
constexpr std::uint32_t kScriptVariablesKind = 0x0A;
constexpr std::int32_t kReportRoom = 16;
}  // namespace

ByteBuffer emptyEngineTableRecord() {
    TypedArchiver out;
    out.encodeUInt(0);
    return out.takeData();
}

ByteBuffer emptyScriptRecord() {
    TypedArchiver variables;
    variables.encodeInt(0);
    TypedArchiver out;
    out.encodeInt(0);
    // The variables are a complete stream of their own, nested as a tagged part after the script
    // count.
    out.encodeTaggedPart(kScriptVariablesKind, variables.takeData());
    return out.takeData();
}

ByteBuffer emptyReportTableRecord() {
    TypedArchiver out;
    out.encodeInt(kReportRoom);
    out.encodeInt(0);
    return out.takeData();
}

void checkKeptRecord(const ByteBuffer& body, const char* what) {
    try {
        // Constructing the reader is the whole check; no value is decoded. A failure is raised
        // again with the record's name in front.
        TypedUnarchiver check(body);
    } catch (const ArchiveError& error) {
        throw ArchiveError(std::string(what) + " record: " + error.what());
    }
}

}  // namespace vorn
