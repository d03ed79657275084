#pragma once
// The registration point through which the data tools take part in the
// workbook's query command (WorkbookMgr::query): they know the queries and
// run them; the workbook keeps the undo snapshot and clears the range.
// Installed at start-up; with none installed the command does nothing.

#include "engine/CellAddress.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

class Cells;
class WorkbookMgr;

struct QueryCommandHooks {
    // The destination of the named query, resolved against the store:
    // corners (no cell when unresolved) and sheet key. False when the
    // workbook has no query of that name.
    std::function<bool(WorkbookMgr& book, const std::string& name, Cells& store, CellAddress& first,
                       CellAddress& last, std::uint16_t& key)>
        destination;
    // Runs the named query on the destination sheet's store.
    std::function<void(Cells& store, const std::string& name)> performQuery;

    explicit operator bool() const { return destination && performQuery; }
};

void registerQueryCommand(QueryCommandHooks hooks);
const QueryCommandHooks& queryCommandHooks();

}  // namespace vorn
