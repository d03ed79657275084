// Case files of kind "compile": formula text and the program it compiles to,
// or the compile error it gives.
//
//   mode formula | mode macro     compile the entries below in that mode
//                                 (formula mode at the start of a file)
//   TEXT -> PROGRAM               TEXT compiles to exactly these bytes
//   TEXT !! MESSAGE [START,END]   TEXT fails with this message and span
//
// TEXT runs from the start of the line up to the last " -> " or " !! " on it,
// written as unescapeCaseText reads it. PROGRAM is a sequence of items
// separated by blanks:
//   0700 0100 ...          bytes in hex, two digits a byte
//   h(op,start,end,count)  an instruction header: four 16-bit words
//   d(x)                   a double
//   w(n) l(n)              a 16-bit or 32-bit word (decimal, or hex with 0x)
//   a(row,col)             an address of a 0-based row and column; a "$"
//                          before either marks it absolute
//   s"text"                a text operand: the text, its terminator and the
//                          padding to an even length (\" and \\ inside)
//   cache                  the cache word the compiler writes into an address
//   end                    the end instruction and its eight zero bytes

#include "formula/FormulaCompiler.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"
#include "tests/formula/FormulaCaseFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

namespace vorn {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, long long v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, long long v) {
    put16(out, v);
    put16(out, v >> 16);
}
void put64(Bytes& out, std::uint64_t v) {
    put32(out, static_cast<long long>(v & 0xFFFFFFFFu));
    put32(out, static_cast<long long>(v >> 32));
}

bool isHexRun(const std::string& token) {
    if (token.empty() || token.size() % 2 != 0) return false;
    for (char c : token)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The comma-separated arguments of "x(...)".
std::vector<std::string> arguments(const std::string& token) {
    std::vector<std::string> args;
    const auto open = token.find('(');
    if (open == std::string::npos || token.back() != ')') return args;
    std::stringstream in(token.substr(open + 1, token.size() - open - 2));
    std::string arg;
    while (std::getline(in, arg, ',')) args.push_back(arg);
    return args;
}

long long integer(const std::string& text, bool& ok) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    ok = ok && end && *end == '\0' && !text.empty();
    return v;
}

std::uint32_t coordinate(std::string text, bool& ok) {
    std::uint32_t absolute = 0;
    if (!text.empty() && text[0] == '$') {
        absolute = kAbsoluteBit;
        text.erase(0, 1);
    }
    return static_cast<std::uint32_t>(integer(text, ok)) | absolute;
}

// The bytes a PROGRAM column stands for; nullopt when it does not read.
std::optional<Bytes> programBytes(const std::string& text, std::string& problem) {
    Bytes out;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        if (text.compare(i, 2, "s\"") == 0) {
            std::string body;
            i += 2;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                body += text[i++];
            }
            if (i >= text.size()) {
                problem = "unterminated s\"...\"";
                return std::nullopt;
            }
            ++i;
            body = unescapeCaseText(body);
            out.insert(out.end(), body.begin(), body.end());
            out.resize(out.size() + paddedTextSize(body.size()) - body.size(), 0);
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::string token = text.substr(start, i - start);
        bool ok = true;
        const std::vector<std::string> args = arguments(token);
        if (isHexRun(token)) {
            for (std::size_t k = 0; k < token.size(); k += 2)
                out.push_back(static_cast<std::uint8_t>(std::stoi(token.substr(k, 2), nullptr, 16)));
        } else if (token == "end") {
            put16(out, kOpEnd);
            out.resize(out.size() + 14, 0);
        } else if (token == "cache") {
            put32(out, kCompiledCacheWord);
        } else if (token[0] == 'h' && args.size() == 4) {
            for (const std::string& a : args) put16(out, integer(a, ok));
        } else if (token[0] == 'd' && args.size() == 1) {
            char* end = nullptr;
            const double v = std::strtod(args[0].c_str(), &end);
            ok = end && *end == '\0';
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            put64(out, bits);
        } else if (token[0] == 'w' && args.size() == 1) {
            put16(out, integer(args[0], ok));
        } else if (token[0] == 'l' && args.size() == 1) {
            put32(out, integer(args[0], ok));
        } else if (token[0] == 'a' && args.size() == 2) {
            const std::uint32_t row = coordinate(args[0], ok);
            const std::uint32_t col = coordinate(args[1], ok);
            put64(out, makeAddress(row, col).bits);
        } else {
            ok = false;
        }
        if (!ok) {
            problem = "cannot read item \"" + token + "\"";
            return std::nullopt;
        }
    }
    return out;
}

std::string hex(const std::uint8_t* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0 && i % 2 == 0) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

void runCompileCases(const CaseFile& file) {
    int macroMode = 0;
    for (const CaseLine& line : file.lines) {
        const std::string at = where(file, line);
        if (line.text == "mode formula" || line.text == "mode macro") {
            macroMode = line.text == "mode macro";
            continue;
        }
        const auto program = line.text.rfind(" -> ");
        const auto failure = line.text.rfind(" !! ");
        const bool expectsFailure = failure != std::string::npos && (program == std::string::npos || failure > program);
        const auto cut = expectsFailure ? failure : program;
        if (cut == std::string::npos) {
            ADD_FAILURE() << at << ": no \" -> \" or \" !! \" in \"" << line.text << "\"";
            continue;
        }
        const std::string text = unescapeCaseText(line.text.substr(0, cut));
        const std::string expected = line.text.substr(cut + 4);
        SCOPED_TRACE(at + ": " + text);

        int errStart = -7;
        int errEnd = -7;
        int len = -1;
        ProgramBlock block = fillTree(text.c_str(), &errStart, &errEnd, len, macroMode, 0, nullptr);
        const CompileResult result = compileFormula(text.c_str(), macroMode, 0, nullptr);

        if (expectsFailure) {
            const auto open = expected.rfind('[');
            const auto comma = expected.find(',', open == std::string::npos ? 0 : open);
            if (open == std::string::npos || comma == std::string::npos || expected.back() != ']' || open < 1) {
                ADD_FAILURE() << at << ": write a failure as !! MESSAGE [START,END]";
                continue;
            }
            const std::string message = expected.substr(0, open - 1);
            const int start = std::atoi(expected.substr(open + 1, comma - open - 1).c_str());
            const int end = std::atoi(expected.substr(comma + 1).c_str());
            EXPECT_EQ(block, nullptr) << at;
            EXPECT_EQ(len, 0) << at;
            EXPECT_EQ(std::string(result.error.message()), message) << at;
            EXPECT_EQ(result.error.start, start) << at << " span start";
            EXPECT_EQ(result.error.end, end) << at << " span end";
            EXPECT_EQ(errStart, start) << at << " fillTree span start";
            EXPECT_EQ(errEnd, end) << at << " fillTree span end";
            continue;
        }

        std::string problem;
        const std::optional<Bytes> want = programBytes(expected, problem);
        if (!want) {
            ADD_FAILURE() << at << ": " << problem;
            continue;
        }
        if (!block) {
            ADD_FAILURE() << at << ": did not compile: \"" << result.error.message() << "\" [" << result.error.start
                          << "," << result.error.end << "]";
            continue;
        }
        EXPECT_EQ(errStart, -7) << at << " a successful compile leaves the error outs alone";
        const std::string got = hex(block.get(), static_cast<std::size_t>(len));
        EXPECT_EQ(got, hex(want->data(), want->size())) << at;
        const ProgramKind kind = macroMode ? ProgramKind::statement : ProgramKind::cell;
        EXPECT_TRUE(validateProgram(block.get(), static_cast<std::size_t>(len), kind))
            << at << " compiled program is refused";
    }
}

const CaseKind compileKind("compile", runCompileCases);

}  // namespace

}  // namespace vorn
