// Arbitrary bytes as a workbook file. Loading may refuse them only with the
// container's or a record's error, never with anything else; a workbook that
// loads must write a file that loads again and writes the same bytes.

#include "platform/foundation/FileIOError.h"
#include "document/MemoryFileSource.h"
#include "document/VornArchiver.h"
#include "platform/foundation/ArchiveError.h"
#include "workbook/WorkbookMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace vorn;

namespace {

std::unique_ptr<WorkbookMgr> load(const ByteBuffer& bytes) {
    VornArchiver archiver;
    archiver.openSourceForReading(std::make_unique<MemoryFileSource>(bytes), "fuzz.vorn3");
    // The check at the end is read before loading, as opening a file does;
    // whatever it says, the file is then loaded as "Open Anyway" would.
    archiver.checkFile();
    return WorkbookMgr::initAndLoad(archiver, "fuzz.vorn3");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<WorkbookMgr> book;
    try {
        book = load(ByteBuffer(data, data + size));
    } catch (const FileIOError&) {
        return 0;
    } catch (const ArchiveError&) {
        return 0;
    }
    const ByteBuffer first = book->writeWorkbookToMemory();
    std::unique_ptr<WorkbookMgr> again = load(first);
    if (again->writeWorkbookToMemory() != first) std::abort();
    return 0;
}
