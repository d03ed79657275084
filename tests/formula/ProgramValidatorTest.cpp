#include "formula/FormulaCompiler.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes compiled(const char* text, int macroMode = 0) {
    const CompileResult r = compileFormula(text, macroMode, 0, nullptr);
    EXPECT_TRUE(r.program) << text << ": " << r.error.message();
    return r.program ? Bytes(r.program.get(), r.program.get() + r.length) : Bytes{};
}

const char* faultOf(const Bytes& b, ProgramKind kind = ProgramKind::cell) {
    return programFault(b.data(), b.size(), nullptr, kind);
}

}  // namespace

TEST(ProgramValidator, KnownOpcodes) {
    for (int op = 0; op <= 460; ++op) EXPECT_TRUE(isKnownOpcode(op, ProgramKind::statement)) << op;
    for (int op : {-1, -32768, 461, 32767})
        for (ProgramKind kind : {ProgramKind::cell, ProgramKind::statement})
            EXPECT_FALSE(isKnownOpcode(op, kind)) << op;
    // A cell holds what a formula compiles to: its operators, functions and
    // constants, the operands, label calls; no macro command, constant,
    // variable or assignment.
    for (int op : {int(kOpNumber), int(kOpAddress), int(kOpLabelCall), int(kOpSheetLink), 13, 158})
        EXPECT_TRUE(isKnownOpcode(op, ProgramKind::cell)) << op;
    for (int op : {int(kOpVariable), int(kOpAssign), 184, 192, 276, 460}) {
        EXPECT_FALSE(isKnownOpcode(op, ProgramKind::cell)) << op;
        EXPECT_TRUE(isMacroOnlyOpcode(op)) << op;
    }
}

TEST(ProgramValidator, CompiledProgramsPass) {
    const char* texts[] = {"=1",  "=\"ab\"&\"abc\"", "=SUM(A1:B2)*$C$3", "=tab[1,2][this]+myfn(1,2)",
                           "=[w]\"s\"!A1", "=2*-3^2"};
    for (const char* text : texts) EXPECT_EQ(faultOf(compiled(text)), nullptr) << text;
    EXPECT_EQ(faultOf(compiled("?v := $x+1", 1), ProgramKind::statement), nullptr);
}

TEST(ProgramValidator, ACellsProgramHoldsNoMacroCommand) {
    for (const char* text : {"SYSTEM(\"touch x\")", "CLEAR(A1:C30)", "?v := 1", "A1 := 2", "$x+1", "1+RIGHTALIGN"}) {
        const Bytes statement = compiled(text, 1);
        EXPECT_EQ(faultOf(statement, ProgramKind::statement), nullptr) << text;
        std::size_t at = 99;
        EXPECT_STREQ(programFault(statement.data(), statement.size(), &at), "macro command in a cell's program")
            << text;
    }
    // The same text compiled as a formula is a cell's program.
    EXPECT_EQ(faultOf(compiled("=1+A1")), nullptr);
}

TEST(ProgramValidator, EachFaultIsFound) {
    const Bytes number = compiled("=1");  // 16 bytes of number, 16 of end
    const Bytes text = compiled("=\"abc\"");
    const Bytes address = compiled("=A1");
    const Bytes range = compiled("=A1:B2");

    const auto with = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    std::size_t at = 99;
    EXPECT_STREQ(programFault(nullptr, 0), "program is empty");
    EXPECT_STREQ(faultOf(Bytes{}), "program is empty");
    EXPECT_STREQ(faultOf(with(with(number, 0, 0xCD), 1, 0x01)), "unknown opcode");  // 461
    EXPECT_STREQ(faultOf(with(number, 1, 0x80)), "unknown opcode");  // a negative opcode
    EXPECT_STREQ(faultOf(with(number, 7, 0x80)), "negative argument count");
    // The end instruction must be there with exactly its eight bytes after it.
    EXPECT_STREQ(faultOf(Bytes(number.begin(), number.end() - 1)), "end instruction is not followed by exactly eight bytes");
    Bytes longer = number;
    longer.resize(longer.size() + 2, 0);
    EXPECT_STREQ(faultOf(longer), "end instruction is not followed by exactly eight bytes");
    EXPECT_STREQ(faultOf(Bytes(number.begin(), number.begin() + 16)), "program has no end instruction");
    EXPECT_STREQ(faultOf(Bytes(number.begin(), number.begin() + 12)), "operand runs past the end of the program");
    // A text that does not end inside the block: the terminator and padding
    // of "abc" turned into letters right up to the end.
    Bytes unterminated = text;
    for (std::size_t i = 8; i < unterminated.size(); ++i) unterminated[i] = 'x';
    EXPECT_STREQ(programFault(unterminated.data(), unterminated.size(), &at), "operand runs past the end of the program");
    EXPECT_EQ(at, 0u);
    // Addresses and corners a sheet cannot hold.
    EXPECT_STREQ(faultOf(with(address, 15, 0x80)), "invalid cell address");
    EXPECT_STREQ(faultOf(with(range, 23, 0x80)), "invalid range corner");
    // A reference lost to a move is the no-cell address, and is sound.
    EXPECT_EQ(faultOf(compiled("=SUM(!ADRS)+1")), nullptr);
    EXPECT_STREQ(faultOf(Bytes(70000, 0)), "program is longer than 65535 bytes");
    // The offset of the faulty instruction is given.
    Bytes two = compiled("=1+2");
    two[16] = 0xCD;
    two[17] = 0x01;
    EXPECT_STREQ(programFault(two.data(), two.size(), &at), "unknown opcode");
    EXPECT_EQ(at, 16u);
}

// Random programs and randomly damaged compiled ones: the validator answers
// without reading outside the block, and a program it accepts can be walked
// from instruction to instruction to its end inside the block.
TEST(ProgramValidator, RandomProgramsNeverReadOutside) {
    const Bytes seeds[] = {compiled("=SUM(A1:B2,\"x\",tab[1][2],myfn(3))"), compiled("=[w]\"s\"!A1^-2"),
                           compiled("=IF(A1>0,\"yes\",\"no\")")};
    std::mt19937 random(7);
    int accepted = 0;
    for (int round = 0; round < 50000; ++round) {
        Bytes program;
        if (round % 4 == 0) {
            program.resize(random() % 64);
            for (auto& b : program) b = static_cast<std::uint8_t>(random() % 16 == 0 ? random() : random() % 14);
        } else {
            program = seeds[round % 3];
            const int hits = 1 + static_cast<int>(random() % 3);
            for (int i = 0; i < hits; ++i) program[random() % program.size()] = static_cast<std::uint8_t>(random());
            if (random() % 6 == 0) program.resize(random() % (program.size() + 8));
        }
        // A copy of exactly the right size, so that the sanitizers catch any
        // read past its end.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[program.size() + 1]);
        std::copy(program.begin(), program.end(), exact.get());
        if (!validateProgram(exact.get(), program.size())) continue;
        ++accepted;
        std::size_t pos = 0;
        while (readRpnHeader(exact.get() + pos).opcode != kOpEnd) {
            const std::size_t size = rpnInstructionSize(exact.get(), program.size(), pos);
            ASSERT_GT(size, 0u);
            pos += size;
            ASSERT_LE(pos + kRpnHeaderSize, program.size());
        }
    }
    EXPECT_GT(accepted, 0);
}

}  // namespace vorn
