// Arbitrary bytes as a cell archive from the clipboard, pasted into a sheet
// that holds a few cells, in the mode the first byte picks; then the same
// bytes as text pasted at one cell. An archive that is refused must leave
// the sheet exactly as it was; one that is pasted must leave a sheet whose
// range, taken and put back, gives the same bytes.

#include "document/CellArchive.h"
#include "document/DocumentAlerts.h"
#include "document/RangePaste.h"
#include "document/RangeSnapshot.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Every question is answered with its default button: the version
    // question goes on to paste.
    setDocumentAlertHandler([](const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&) { return kDocumentAlertDefault; });
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("fuzz");
    Sheet& sheet = *book->theSheet();
    sheet.setCellString("7", makeAddress(1, 1), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("=B2*2", makeAddress(2, 1), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("words", makeAddress(3, 3), 0, nullptr, nullptr, 0, 0);

    const int mode = data[0] % 4;
    const int operation = (data[0] / 4) % 5;
    const ByteBuffer archive(data + 1, data + size);
    const CellAddress first = makeAddress(0, 0);
    const CellAddress last = makeAddress(40, 40);
    const ByteBuffer before = takeRangeSnapshot(sheet, first, last);
    if (!readTbCellData(sheet, makeAddress(1, 1), makeAddress(1, 1), archive, mode, operation)) {
        if (takeRangeSnapshot(sheet, first, last) != before) std::abort();
    } else {
        const ByteBuffer after = takeRangeSnapshot(sheet, first, last);
        if (!putRangeSnapshot(sheet, first, last, after)) std::abort();
        if (takeRangeSnapshot(sheet, first, last) != after) std::abort();
    }

    pasteText(sheet, makeAddress(5, 5), makeAddress(5, 5),
              std::string_view(reinterpret_cast<const char*>(data), size));
    setDocumentAlertHandler({});
    return 0;
}
