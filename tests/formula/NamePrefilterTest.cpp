/*
 * Compares the three name prefilters with the table lookups they stand in front of. Every table
 * name, with varied endings and in both cases, and then 20000 random texts go through the lookups;
 * wherever one finds a row, the matching prefilter must answer "maybe". A few last checks make
 * sure that the filters do reject something.
 */
#include "formula/NamePrefilter.h"
#include "formula/NameTables.h"
#include "formula/ScriptNameTables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

// The prefilter may only say "maybe" too often, never "no" where a lookup
// would find a row.
void expectNoMissedRow(const std::string& text) {
    const char* t = text.c_str();
    // One function filter serves both the formula and the macro table, so a hit in either obliges
    // it to match.
    if (findFunc(t) || findScriptFunc(t)) {
        EXPECT_TRUE(functionNamePrefilter().mayMatch(t)) << text;
    }
    if (findConst(t) || findScriptConst(t)) {
        EXPECT_TRUE(constantNamePrefilter().mayMatch(t)) << text;
    }
    if (findOpr(t) || findScriptOpr(t)) {
        EXPECT_TRUE(operatorNamePrefilter().mayMatch(t)) << text;
    }
}

template <typename Row>
void addNames(std::vector<std::string>& out, const Row* table) {
    for (const Row* row = table; !isEndRow(*row); ++row) out.push_back(row->name);
}

}  // namespace

TEST(NamePrefilter, NeverHidesARow) {
    std::vector<std::string> names;
    addNames(names, funcs);
    addNames(names, consts);
    addNames(names, oprs);
    addNames(names, scriptFuncs);
    addNames(names, scriptConsts);
    addNames(names, scriptOprs);
    for (const std::string& name : names) {
        std::string lower = name;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // What follows a name can decide a lookup, as "PI" is found in "PIx" but not in "PIQ" or
        // "PI1".
        for (const char* suffix : {"", "1", "x", "(", " ", "Q"}) {
            expectNoMissedRow(name + suffix);
            expectNoMissedRow(lower + suffix);
        }
    }
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(3);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@#(<>=!&|^:+-*/";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        expectNoMissedRow(text);
    }
    // Without these, a filter that always says "maybe" would pass.
    EXPECT_FALSE(functionNamePrefilter().mayMatch("A1"));
    EXPECT_FALSE(constantNamePrefilter().mayMatch("B2"));
    EXPECT_FALSE(operatorNamePrefilter().mayMatch(""));
}

}  // namespace vorn
