// What the case tables cannot say in one line: the arithmetic the programs
// of signed expressions stand for, texts and argument lists far beyond any
// fixed buffer, the 16-bit limits of a program, and the fillTree outs.

#include "formula/FormulaCompiler.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Runs a program of numbers and arithmetic operators, enough to check what
// an expression means without the interpreter.
double evaluate(const std::string& text) {
    const CompileResult r = compileFormula(text.c_str(), 0, 0, nullptr);
    EXPECT_TRUE(r.program) << text << ": " << r.error.message();
    if (!r.program) return NAN;
    std::vector<double> stack;
    std::size_t pos = 0;
    const auto len = static_cast<std::size_t>(r.length);
    while (true) {
        const std::uint8_t* at = r.program.get() + pos;
        const RpnInstruction h = readRpnHeader(at);
        if (h.opcode == kOpEnd) break;
        if (h.opcode == kOpNumber) {
            stack.push_back(readRpnNumber(at));
        } else if (h.opcode == kOpParen) {
            EXPECT_EQ(h.count, 1);
        } else {
            EXPECT_GE(stack.size(), 2u) << text;
            if (stack.size() < 2) return NAN;
            const double b = stack.back();
            stack.pop_back();
            double& a = stack.back();
            switch (h.opcode) {
            case 3: a += b; break;
            case 4: a -= b; break;
            case 5: a *= b; break;
            case 6: a /= b; break;
            case 64: a = std::pow(a, b); break;
            default: ADD_FAILURE() << text << ": opcode " << h.opcode; return NAN;
            }
        }
        pos += rpnInstructionSize(r.program.get(), len, pos);
    }
    EXPECT_EQ(stack.size(), 1u) << text;
    return stack.empty() ? NAN : stack.back();
}

}  // namespace

TEST(FormulaCompiler, SignsMeanWhatTheyRead) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"=2*-3", -6},      {"=2^-1", 0.5},     {"=8/-2/2", -2},    {"=1--2", 3},
        {"=2*-3^2", -18},   {"=2*-3+1", -5},    {"=2*+3", 6},       {"=2-+-3", 5},
        {"=-2^2", -4},      {"=-3+5", 2},       {"=-(2+1)*2", -6},  {"=(-2)^2", 4},
        {"=2^-2^2", 1.0 / 16}, {"=10/-(1+1)", -5}, {"=3*--2", 6},   {"=1-2-3", -4},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(evaluate(c.text), c.value) << c.text;
}

TEST(FormulaCompiler, LongTextsAndArgumentListsGrowWithoutLimit) {
    // Far past any fixed node array or string buffer.
    std::string sum = "=SUM(1";
    for (int i = 0; i < 3000; ++i) sum += ",1";
    sum += ")";
    CompileResult r = compileFormula(sum.c_str(), 0, 0, nullptr);
    ASSERT_TRUE(r.program) << r.error.message();
    EXPECT_EQ(r.length, 3001 * 16 + 8 + 16);
    const RpnInstruction call = readRpnHeader(r.program.get() + 3001 * 16);
    EXPECT_EQ(call.opcode, 13);
    EXPECT_EQ(call.count, 3001);

    const std::string body(5000, 'x');
    const std::string literal = "=\"" + body + "\"";
    r = compileFormula(literal.c_str(), 0, 0, nullptr);
    ASSERT_TRUE(r.program);
    EXPECT_EQ(std::string(rpnText(r.program.get())), body);
    EXPECT_TRUE(validateProgram(r.program.get(), static_cast<std::size_t>(r.length)));

    // Deep nesting walks its tree without recursion.
    std::string nested = "=";
    for (int i = 0; i < 4000; ++i) nested += "(";
    nested += "1";
    for (int i = 0; i < 4000; ++i) nested += ")";
    r = compileFormula(nested.c_str(), 0, 0, nullptr);
    ASSERT_TRUE(r.program) << r.error.message();
    EXPECT_EQ(r.length, 16 + 4000 * 8 + 16);
    const std::string signs = "=1*" + std::string(2000, '-') + "1";
    EXPECT_DOUBLE_EQ(evaluate(signs), 1.0);
}

TEST(FormulaCompiler, ProgramLengthIsLimitedTo16Bits) {
    // A string instruction of 8 + n + 2 bytes (n even) and 16 for the end:
    // the largest literal that fits makes a program of exactly 65534 bytes.
    const auto literalOf = [](std::size_t n) { return "=\"" + std::string(n, 'a') + "\""; };
    CompileResult r = compileFormula(literalOf(65508).c_str(), 0, 0, nullptr);
    ASSERT_TRUE(r.program) << r.error.message();
    EXPECT_EQ(r.length, 65534);
    EXPECT_TRUE(validateProgram(r.program.get(), 65534));

    r = compileFormula(literalOf(65510).c_str(), 0, 0, nullptr);
    EXPECT_FALSE(r.program);
    EXPECT_EQ(r.length, 0);
    EXPECT_EQ(r.error.kind, CompileErrorKind::ProgramTooLong);
    EXPECT_EQ(r.error.start, 1);
    EXPECT_EQ(r.error.end, 65513);

    // Many small instructions pass the limit as well: 16 bytes per number.
    std::string many = "=SUM(1";
    for (int i = 0; i < 5000; ++i) many += ",1";
    many += ")";
    r = compileFormula(many.c_str(), 0, 0, nullptr);
    EXPECT_EQ(r.error.kind, CompileErrorKind::ProgramTooLong);
    EXPECT_STREQ(r.error.message(), "Formula too long: its compiled form passes 65535 bytes");

    // Token offsets are recorded in 16 bits: a token past them is refused
    // rather than recorded at a wrong place.
    const std::string far = "=" + std::string(70000, ' ') + "A1";
    r = compileFormula(far.c_str(), 0, 0, nullptr);
    EXPECT_EQ(r.error.kind, CompileErrorKind::TextTooLong);
    EXPECT_EQ(r.error.start, 70001);
    const std::string trailing = "=A1" + std::string(70000, ' ');
    r = compileFormula(trailing.c_str(), 0, 0, nullptr);
    EXPECT_TRUE(r.program) << r.error.message();
}

TEST(FormulaCompiler, FillTreeOuts) {
    int start = -1;
    int end = -1;
    int len = 99;
    ProgramBlock block = fillTree("=1+", &start, &end, len, 0, 0, nullptr);
    EXPECT_FALSE(block);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 3);

    // One out pointer alone is not written.
    start = -1;
    block = fillTree("=1+", &start, nullptr, len, 0, 0, nullptr);
    EXPECT_EQ(start, -1);

    // No text compiles as the empty text.
    const CompileResult r = compileFormula(nullptr, 0, 0, nullptr);
    EXPECT_EQ(r.error.kind, CompileErrorKind::NoFormula);
    EXPECT_EQ(r.error.end, 0);

    block = fillTree("=B2", nullptr, nullptr, len, 0, 0, nullptr);
    ASSERT_TRUE(block);
    EXPECT_EQ(len, 22 + 16);
}

TEST(FormulaCompiler, ZeroBasedRowsReachTheReferenceReaders) {
    int len = 0;
    ProgramBlock block = fillTree("=A0:B1", nullptr, nullptr, len, 0, 1, nullptr);
    ASSERT_TRUE(block);
    const RpnRangeOperand r = readRpnRange(block.get());
    EXPECT_EQ(r.first, makeAddress(0, 0));
    EXPECT_EQ(r.second, makeAddress(1, 1));
    // Counting from 1 there is no row 0: A0 is a label, and ":" no operator.
    block = fillTree("=A0:B1", nullptr, nullptr, len, 0, 0, nullptr);
    EXPECT_FALSE(block);
}

}  // namespace vorn
