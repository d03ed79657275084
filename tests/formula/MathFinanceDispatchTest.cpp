// RAND and its names draw from the environment's random source, and every
// name of the mathematical, statistical and financial functions reaches a
// handler of its own.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "formula/FormulaErrorCode.h"
#include "formula/NameTables.h"
#include "formula/OpcodeTable.h"
#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn {

namespace {

struct FunctionSheet : ::testing::Test {
    Cells cells;
    FunctionSheet() { cells.init(); }
    ~FunctionSheet() override { cells.free(); }

    const Value evaluate(const std::string& formula) {
        CellAddress a;
        isCellNum("B2", a, 0);
        cells.setCellString(a, formula.c_str(), 0, nullptr, nullptr, 0);
        return cells.findCell(a)->value();
    }
};

// The opcodes of these function families, plain and "@".
const std::set<int> kFamilyOpcodes = {
    1,   13,  14,  15,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,
    48,  49,  50,  51,  52,  53,  54,  55,  56,  65,  67,  80,  94,  101, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 131, 132, 162, 167, 178, 179,
    332, 336, 338, 349,
};

}  // namespace

TEST_F(FunctionSheet, RandDrawsFromTheEnvironment) {
    Environment& environment = Environment::shared();
    for (const char* formula : {"=RAND", "=RAND()", "=RANDOM()", "=@RAND"}) {
        environment.seedRandom(42);
        const double expected = environment.random();
        environment.seedRandom(42);
        const Value& v = evaluate(formula);
        ASSERT_EQ(v.type, kValueNumber) << formula;
        EXPECT_EQ(v.number, expected) << formula;
        EXPECT_GE(v.number, 0.0);
        EXPECT_LT(v.number, 1.0);
    }
    // Two draws in one formula are two numbers of the sequence.
    environment.seedRandom(7);
    const double first = environment.random();
    const double second = environment.random();
    environment.seedRandom(7);
    const Value& v = evaluate("=RAND*2+RAND");
    ASSERT_EQ(v.type, kValueNumber);
    EXPECT_EQ(v.number, first * 2 + second);
}

TEST_F(FunctionSheet, EveryNameOfTheFamiliesReachesItsFunction) {
    int seen = 0;
    for (const NameEntry* row = funcs; !isEndRow(*row); ++row) {
        if (!kFamilyOpcodes.count(row->opcode)) continue;
        ++seen;
        // The fewest arguments the function takes, each 1.
        const OpcodeEntry& entry = opcodeEntry(row->opcode);
        int count = 1;
        while (count < 8 && !entry.counts.accepts(count)) ++count;
        ASSERT_TRUE(entry.counts.accepts(count)) << row->name;
        std::string formula = std::string("=") + row->name;
        for (int i = 0; i < count; ++i) formula += i ? ",1" : "1";
        formula += ")";
        const Value& v = evaluate(formula);
        EXPECT_FALSE(v.type == kValueError && (v.error == kErrFunction || v.error == kErrFormula))
            << formula << " gives " << errorString(v.error);
    }
    EXPECT_EQ(seen, 90);
}

}  // namespace vorn
