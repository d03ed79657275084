// Arbitrary bytes as a graph record read into a sheet's store, and as graph
// pasteboard data pasted into it. A record that is refused must add no graph;
// one that is read must write a record that, read again, writes the same
// bytes from then on.
// The first byte picks whether the bytes are a record or pasteboard data.

#include "charts/ChartServices.h"
#include "charts/GraphPasteboard.h"
#include "document/DocumentAlerts.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Environment.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    installCharts();
    setDocumentAlertHandler([](const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&) { return kDocumentAlertDefault; });
    Sheet sheet;
    sheet.init();
    sheet.cells.newGraphAt(VRect{0, 0, 10, 10});
    const ByteBuffer bytes(data + 1, data + size);
    if (data[0] & 1) {
        const int pasted = pasteGraphData(sheet, bytes);
        if (sheet.cells.graphCount() != 1 + pasted) std::abort();
    } else {
        try {
            sheet.cells.readGraph(ByteView(bytes), &sheet.cells.fonts());
        } catch (const ArchiveError&) {
            if (sheet.cells.graphCount() != 1) std::abort();
        }
        // What was read writes a record that reads and writes again the same,
        // in stores of their own on a clock that stands still.
        if (sheet.cells.graphCount() == 2) {
            Environment::shared().pinNow(1000.0);
            ByteBuffer written = sheet.cells.graphs().back().writeGraphRecord();
            for (int round = 0; round < 2; ++round) {
                Cells store;
                store.init();
                const ByteBuffer again = store.readGraph(ByteView(written), &store.fonts())->writeGraphRecord();
                if (round == 1 && again != written) std::abort();
                written = again;
                store.free();
            }
            Environment::shared().unpinNow();
        }
    }
    sheet.free();
    return 0;
}
