// Arbitrary bytes as a delimited text file, the first byte choosing the
// delimiters and a block size: read whole and read in blocks of that size,
// the two sheets must hold the same cells.

#include "document/DelimitedTextReader.h"
#include "document/DocumentAlerts.h"
#include "document/RangeText.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace vorn;

// The first two bytes pick the delimiters and the block size, and the rest, turned into UTF-8, is
// the text. Each way of reading gets a new workbook of its own, and the two are compared as the
// text of the same cell range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    setDocumentAlertHandler([](const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&) { return kDocumentAlertDefault; });
    static const char* const columns[] = {",", "\\t", ";", "||", "\"", ""};
    static const char* const rows[] = {"\\n", "\\r", "##"};
    // One byte makes both choices: 13 gives column 13 % 6 = 1, the tab, and row (13 / 6) % 3 = 2,
    // "##".
    const char* col = columns[data[0] % 6];
    const char* row = rows[(data[0] / 6) % 3];
    // From 1 to 17, never 0, which would keep the loop below from advancing. Small blocks can
    // split "||" or "##" between two feeds.
    const std::size_t block = 1 + data[1] % 17;
    const std::string text = textAsUtf8(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    const CellAddress first = makeAddress(0, 0), last = makeAddress(60, 30);

    std::unique_ptr<WorkbookMgr> whole = WorkbookMgr::initNew("whole");
    readTabText(*whole->theSheet(), text, col, row);
    const std::string wholeText = rangeText(*whole->theSheet(), first, last, "|", "#", true);

    std::unique_ptr<WorkbookMgr> parts = WorkbookMgr::initNew("parts");
    // Without a row delimiter in the text nothing is fed, so the whole read must then match an
    // untouched sheet.
    if (text.find(decodeDelimiter(row)) != std::string::npos) {
        DelimitedTextReader reader(*parts->theSheet(), decodeDelimiter(col), decodeDelimiter(row));
        // The second argument marks the last block: 10 bytes in blocks of 4 are fed at 0, 4 and 8,
        // and only 8 + 4 reaches the end.
        for (std::size_t at = 0; at < text.size(); at += block)
            if (!reader.feed(std::string_view(text).substr(at, block), at + block >= text.size())) break;
    }
    if (rangeText(*parts->theSheet(), first, last, "|", "#", true) != wholeText) std::abort();

    return 0;
}
