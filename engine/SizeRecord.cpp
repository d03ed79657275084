#include "engine/CellAddress.h"
#include "engine/Size.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <climits>
#include <string>

namespace vorn {

namespace {

void encodeRun(TypedArchiver& archiver, const Run& run) {
    archiver.encodeInt(run.start > INT_MAX ? INT_MAX : static_cast<std::int32_t>(run.start));
    archiver.encodeInt(run.size);
    archiver.encodeInt(run.number);
    archiver.encodeUInt(run.flags);
}

[[noreturn]] void damaged(const std::string& what) { throw ArchiveError("damaged record: size table " + what); }

}  // namespace

ByteBuffer Size::writeSizeRecord() const {
    layout();
    TypedArchiver archiver;
    archiver.encodeInt(capacity_);
    archiver.encodeInt(axis_);
    archiver.encodeInt(count());
    for (const Run& run : runs_) encodeRun(archiver, run);
    encodeRun(archiver, Run{});
    return archiver.takeData();
}

// Runs are read into a new array and take the table's place only when the
// whole record is good. The stored starts are not trusted: they follow from
// the sizes and the sheet's default, and a damaged start would mislead every
// lookup by position.
void Size::readSizeRecord(const ByteBuffer& record) {
    TypedUnarchiver unarchiver(record);
    const int capacity = unarchiver.decodeInt();
    const int axis = unarchiver.decodeInt();
    const int count = unarchiver.decodeInt();
    if (count < 0 || count > maxCoord + 1) damaged("claims " + std::to_string(count) + " runs");
    if (capacity <= count) damaged("capacity " + std::to_string(capacity) + " is not above its count");
    if (axis != kRowAxis && axis != kColumnAxis) damaged("has axis " + std::to_string(axis));

    std::vector<Run> runs;
    // The count is checked against the bytes only as they are decoded, so
    // it does not decide the first allocation.
    runs.reserve(static_cast<std::size_t>(count < 4096 ? count : 4096));
    int previous = -1;
    for (int i = 0; i <= count; ++i) {
        Run run;
        run.start = unarchiver.decodeInt();
        run.size = unarchiver.decodeInt();
        run.number = unarchiver.decodeInt();
        run.flags = unarchiver.decodeUInt();
        if (i == count) {
            if (run.start != -1 || run.size != -1 || run.number != -1 || run.flags != 0)
                damaged("does not end with its sentinel run");
            break;
        }
        if (run.number <= previous || run.number > maxCoord)
            damaged("has run number " + std::to_string(run.number) + " after " + std::to_string(previous));
        if (run.size < -1) damaged("gives number " + std::to_string(run.number) + " size " + std::to_string(run.size));
        previous = run.number;
        runs.push_back(run);
    }
    if (!unarchiver.atEnd()) damaged("has fields after its sentinel run");

    capacity_ = capacity;
    axis_ = axis;
    runs_ = std::move(runs);
    walkNum_ = 0;
    cursor_ = 0;
    changed();
}

}  // namespace vorn
