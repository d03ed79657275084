// Arbitrary bytes as a format, sheet-defaults, size and font record. Only
// ArchiveError may come out, a failed read must change nothing, and what was
// read must write and read back to the same bytes.

#include "engine/Format.h"
#include "engine/GlobalFormat.h"
#include "engine/Size.h"
#include "engine/TbFont.h"
#include "platform/foundation/ArchiveError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vorn;

// The same bytes go through four record readers in turn, each with its own before-and-after check.
// The sections are not fully independent: the sizes are set up on the sheet defaults, which by
// then hold whatever the second section read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteBuffer bytes(data, data + size);

    Format format;
    format.init();
    try {
        format.readFormatRecord(bytes);
        Format again;
        // A refusal of this reread also lands in the catch below. The format has changed by then,
        // so it aborts there unless what was read equals a fresh format.
        again.readFormatRecord(format.writeFormatRecord());
        if (!(again == format)) std::abort();
    } catch (const ArchiveError&) {
        Format fresh;
        fresh.init();
        if (!(format == fresh)) std::abort();
    }

    GlobalFormat sheet;
    sheet.init();
    const ByteBuffer sheetBefore = sheet.writeGlobalFormatRecord();
    try {
        sheet.readGlobalFormatRecord(bytes);
        const ByteBuffer written = sheet.writeGlobalFormatRecord();
        GlobalFormat again;
        again.init();
        again.readGlobalFormatRecord(written);
        if (again.writeGlobalFormatRecord() != written) std::abort();
    } catch (const ArchiveError&) {
        if (sheet.writeGlobalFormatRecord() != sheetBefore) std::abort();
    }

    Size rows;
    rows.init(&sheet, kRowAxis);
    // Gives the rows a size of their own before the read, so that a failed read which drops it
    // shows up against rowsBefore.
    rows.setSizeOf(3, 40);
    const ByteBuffer rowsBefore = rows.writeSizeRecord();
    try {
        rows.readSizeRecord(bytes);
        const ByteBuffer written = rows.writeSizeRecord();
        Size again;
        again.init(&sheet, kRowAxis);
        again.readSizeRecord(written);
        if (again.writeSizeRecord() != written) std::abort();
        // Runs must be in strictly rising order of number, so 3 followed by 3 aborts as well as 5
        // followed by 3. With no run or one there is nothing to compare.
        for (int i = 1; i < rows.count(); ++i)
            if (rows.runAt(i - 1).number >= rows.runAt(i).number) std::abort();
        // The results are not checked; the calls only have to survive the runs just read. The cast
        // comes before the multiplication to keep the product in 64 bits.
        rows.numOf(static_cast<std::int64_t>(size) * 1000);
        // With no runs, count() - 1 would be -1, so 0 is asked for instead.
        rows.startOf(rows.count() > 0 ? rows.runAt(rows.count() - 1).number : 0);
    } catch (const ArchiveError&) {
        if (rows.writeSizeRecord() != rowsBefore) std::abort();
    }

    // A font record either loads or changes nothing; it never throws.
    TbFont fonts;
    fonts.init();
    const ByteBuffer fontsBefore = fonts.writeFontRecord();
    if (fonts.readFontRecord(bytes)) {
        const ByteBuffer written = fonts.writeFontRecord();
        TbFont again;
        again.init();
        // The order matters: the record is written for comparison only once the reread has
        // succeeded.
        if (!again.readFontRecord(written) || again.writeFontRecord() != written) std::abort();
        again.free();
    } else if (fonts.writeFontRecord() != fontsBefore) {
        std::abort();
    }
    fonts.free();
    return 0;
}
