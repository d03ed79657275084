// Arbitrary bytes as formula text (in formula and in macro mode), as a
// compiled program and as an Input record. A crash, a leak, a read past the
// bytes, a compiled program that the validator refuses (as a cell's or a
// macro statement's, by the mode), or a record that loads a program the
// validator refuses as a cell's is a finding.

#include "formula/FormulaCompiler.h"
#include "formula/Input.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"
#include "platform/foundation/ArchiveError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vorn;

namespace {

void compileText(const std::string& text, int macroMode) {
    const CompileResult r = compileFormula(text.c_str(), macroMode, 0, nullptr);
    if (r.program) {
        if (r.error.failed() || r.length <= 0) std::abort();
        const ProgramKind kind = macroMode ? ProgramKind::statement : ProgramKind::cell;
        if (!validateProgram(r.program.get(), static_cast<std::size_t>(r.length), kind)) std::abort();
    } else {
        if (!r.error.failed() || r.length != 0) std::abort();
        if (r.error.start < 0 || r.error.end < r.error.start) std::abort();
        if (static_cast<std::size_t>(r.error.end) > text.size()) std::abort();
    }
}

void walkProgram(const std::uint8_t* data, std::size_t size) {
    if (!validateProgram(data, size, ProgramKind::statement)) return;
    std::size_t pos = 0;
    while (readRpnHeader(data + pos).opcode != kOpEnd) {
        const std::size_t step = rpnInstructionSize(data, size, pos);
        if (step == 0) std::abort();
        pos += step;
    }
}

void readRecord(const std::uint8_t* data, std::size_t size) {
    Input in;
    in.init(nullptr);
    try {
        in.readInputRecord(ByteBuffer(data, data + size));
        if (in.rpnStack && !validateProgram(in.rpnStack, static_cast<std::size_t>(in.formulaLen()))) std::abort();
        const ByteBuffer again = in.writeInputRecord();
        Input reread;
        reread.init(nullptr);
        reread.readInputRecord(again);
        if (reread.writeInputRecord() != again) std::abort();
        reread.free();
    } catch (const ArchiveError&) {
        if (in.rpnStack || in.theString) std::abort();
    }
    in.free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text stops at a zero byte, as a C string does.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string untilZero(text.c_str());
    compileText(untilZero, 0);
    compileText(untilZero, 1);
    walkProgram(data, size);
    readRecord(data, size);
    return 0;
}
