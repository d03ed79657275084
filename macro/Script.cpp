/*
 * The macros sit in a vector ordered by Tbstrcmp, and lookups are binary searches with that same
 * comparison, so each addition must sort again. Globals are filled from their pending record
 * before the first access, while locals go to the last table of a stack.
 */
#include "macro/Script.h"

#include "engine/StringCompare.h"
#include "workbook/WorkbookDocument.h"

#include <algorithm>

namespace vorn {

Script* currentScript = nullptr;
AScript* currentAScript = nullptr;
int gosubDepth = 0;
int scriptsRunning = 0;

Script::Script() {
    scripts_.reserve(64);
    locals_.reserve(64);
    // getLocalVar and setLocalVar use locals_.back(), so there must be a table at all times.
    locals_.emplace_back();
}

Script::~Script() {
    // Ends a registry walk in progress, and below no pointer to this registry is left behind.
    scriptsRunning = 0;
    if (currentScript == this) currentScript = nullptr;
}

Script& Script::of(WorkbookDocument& book) {
    if (Script* script = find(book)) return *script;
    book.tables.scripts = std::make_unique<Script>();
    return static_cast<Script&>(*book.tables.scripts);
}

Script* Script::find(const WorkbookDocument& book) {
    // Only the macro language puts a registry there.
    return static_cast<Script*>(book.tables.scripts.get());
}

int Script::findScript(const char* name) const {
    int low = 0;
    int high = scriptCount() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = Tbstrcmp(name, scripts_[static_cast<std::size_t>(middle)].name().c_str());
        if (order == 0) return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

AScript* Script::find(const char* name) {
    const int index = findScript(name);
    return index < 0 ? nullptr : &scripts_[static_cast<std::size_t>(index)];
}

void Script::addScript(const AScript& macro) {
    if (AScript* existing = find(macro.name().c_str())) {
        // Replacing in place needs no sort, as the names compare equal.
        existing->copyFrom(macro);
        return;
    }
    AScript copy(this);
    copy.copyFrom(macro);
    // Growing or sorting the vector moves macros, so pointers from find do not outlast an
    // addition.
    scripts_.push_back(std::move(copy));
    sort();
}

void Script::deleteScript(const char* name) {
    const int index = findScript(name);
    if (index >= 0) scripts_.erase(scripts_.begin() + index);
}

void Script::sort() {
    std::stable_sort(scripts_.begin(), scripts_.end(),
                     [](const AScript& a, const AScript& b) { return Tbstrcmp(a.name().c_str(), b.name().c_str()) < 0; });
}

StackValue* Script::getVar(const char* name) {
    // Without this, a value set now could be lost to the pending record.
    fillPendingGlobals();
    return globals.getVar(name);
}

void Script::setVar(const char* name, const StackValue* value) {
    fillPendingGlobals();
    globals.setVar(name, value);
}

StackValue* Script::getLocalVar(const char* name) { return locals_.back().getVar(name); }

void Script::setLocalVar(const char* name, const StackValue* value) { locals_.back().setVar(name, value); }

void Script::resetLocals() {
    locals_.clear();
    // Restores the one table that the local accessors rely on.
    locals_.emplace_back();
}

}  // namespace vorn
