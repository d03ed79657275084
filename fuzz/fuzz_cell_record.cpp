// Arbitrary bytes as a cell record, read in both format forms into a store
// with a few formats. Only ArchiveError may come out, a failed read must
// change neither the cell nor the store, and a cell that was read must
// write a record that reads back to the same bytes.

#include "engine/Cells.h"
#include "platform/foundation/ArchiveError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vorn;

namespace {

ByteBuffer stateOf(Cells& cells, ACell* cell) {
    ByteBuffer state = cell->writeCellRecord(1);
    state.push_back(static_cast<std::uint8_t>(cells.formats().count()));
    state.push_back(static_cast<std::uint8_t>(cells.formulaList().count()));
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteBuffer bytes(data, data + size);
    Cells cells;
    cells.init();
    cells.setCellToColor(makeAddress(9, 9), 0xff0000);
    cells.setCellToBorder(makeAddress(9, 9), 2);
    cells.setCellString(makeAddress(0, 0), "=1+2", 0, nullptr, nullptr, 0);
    ACell* cell = cells.findCell(makeAddress(0, 0));
    const ByteBuffer before = stateOf(cells, cell);
    try {
        cell->readCellRecord(&cells, bytes);
        for (char form : {char{0}, char{1}}) {
            const ByteBuffer written = cell->writeCellRecord(form);
            ACell again;
            again.init(makeAddress(0, 0));
            again.setOwners(&cells, nullptr);
            again.readCellRecord(&cells, written);
            if (again.writeCellRecord(form) != written) std::abort();
            again.free();
        }
    } catch (const ArchiveError&) {
        if (stateOf(cells, cell) != before) std::abort();
    }
    cells.free();
    return 0;
}
