/*
 * Records how the table names begin, as bits that mayMatch tests. Each filter covers the formula
 * and the macro table of its kind, so a refusal holds for both, and is built once, on the first
 * call.
 */
#include "formula/NamePrefilter.h"

#include "formula/NameTables.h"
#include "formula/ScriptNameTables.h"

namespace vorn {

void NamePrefilter::addName(const char* name) {
    if (!name || !name[0]) return;
    const unsigned first = fold(name[0]);
    // A one-character name matches whatever follows it, so it is kept by its first character
    // alone. Longer names set a pair: "PI" sets bit 0x5049.
    if (!name[1])
        single_.set(first);
    else
        pairs_.set((first << 8) | fold(name[1]));
}

void NamePrefilter::add(const NameEntry* table) {
    for (const NameEntry* row = table; !isEndRow(*row); ++row) addName(row->name);
}

void NamePrefilter::add(const OperatorEntry* table) {
    for (const OperatorEntry* row = table; !isEndRow(*row); ++row) addName(row->name);
}

const NamePrefilter& functionNamePrefilter() {
    static const NamePrefilter filter = [] {
        NamePrefilter f;
        f.add(funcs);
        f.add(scriptFuncs);
        return f;
    }();
    return filter;
}

const NamePrefilter& constantNamePrefilter() {
    static const NamePrefilter filter = [] {
        NamePrefilter f;
        f.add(consts);
        f.add(scriptConsts);
        return f;
    }();
    return filter;
}

const NamePrefilter& operatorNamePrefilter() {
    static const NamePrefilter filter = [] {
        NamePrefilter f;
        f.add(oprs);
        f.add(scriptOprs);
        return f;
    }();
    return filter;
}

}  // namespace vorn
