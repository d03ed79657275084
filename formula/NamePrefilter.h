#pragma once
// A quick answer to "can any row of these name tables match here?", asked
// before the linear table lookups. A row matches only when the text starts
// with its name (letters a-z folded to upper case), so a text whose first two
// characters begin no name (or whose first character is no one-character
// name) matches no row. The answer "maybe" still needs the lookup.

#include "formula/NameEntry.h"

#include <bitset>
#include <cstdint>

namespace vorn {

class NamePrefilter {
public:
    void add(const NameEntry* table);
    void add(const OperatorEntry* table);

    bool mayMatch(const char* text) const {
        const unsigned first = fold(text[0]);
        if (single_.test(first)) return true;
        return first != 0 && pairs_.test((first << 8) | fold(text[1]));
    }

private:
    static unsigned fold(char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') ? u - 'a' + 'A' : u;
    }
    void addName(const char* name);

    std::bitset<256> single_;
    std::bitset<65536> pairs_;
};

// Prefilters over the formula and macro tables of one kind each.
const NamePrefilter& functionNamePrefilter();
const NamePrefilter& constantNamePrefilter();
const NamePrefilter& operatorNamePrefilter();

}  // namespace vorn
