/*
 * Answers each lookup from the store's bridge when there is one and otherwise, also for a null
 * store, from the built-in table, so callers need not check the store first.
 */
#include "engine/DisplayFormatLookup.h"

#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/DisplayFormatTable.h"

namespace vorn {

namespace {

const CellsInterface* bridgeOf(const Cells* store) { return store ? store->bridge() : nullptr; }

}  // namespace

// A built-in formatter must not be held across lookups: builtIn() replaces it once the user's
// pattern for its slot has changed.
const DisplayFormatter* displayFormatterFor(const Cells* store, int code) {
    if (const CellsInterface* bridge = bridgeOf(store)) return bridge->formatterAtIndex(code);
    return DisplayFormatTable::builtIn().formatterAtIndex(code);
}

const char* displayFormatNameFor(const Cells* store, int code) {
    if (const CellsInterface* bridge = bridgeOf(store)) return bridge->nameAtIndex(code);
    return DisplayFormatTable::builtIn().nameAtIndex(code);
}

const char* displayFormatPatternFor(const Cells* store, int code) {
    if (const CellsInterface* bridge = bridgeOf(store)) return bridge->patternAtIndex(code);
    return DisplayFormatTable::builtIn().patternAtIndex(code);
}

}  // namespace vorn
