// Random text through the readers of formula text and the name lookups,
// checking what must hold for any input. Run under the sanitizers this also
// catches any read or write past the text.

#include "engine/CaseConversion.h"
#include "engine/FormulaTextScan.h"
#include "engine/StringCompare.h"
#include "engine/StringCopies.h"
#include "formula/NameTables.h"
#include "formula/ScriptNameTables.h"
#include "platform/foundation/Zone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Fragments weighted toward what the readers treat specially.
const char* const kFragments[] = {
    "\"", "\"", "\"\"", "\\", "(", ")", ",", ";", ":", "a", "Z", "x", "1", "_", "$", "?", ".",
    " ", "=", "<", ">", "@", "#", "!", "&", "\xC3\xA9", "\xC3\x89", "\xE2\x82\xAC", "\x80",
    "\xC3", "\xFF", "PI", "pi", "SUM(", "ERR", "<AND>", "CLR(", "TRUE", "()", "NOVORNLEGEND", ":=",
};

// Joins 0 to 24 fragments, so the empty text occurs too. Some fragments are stray UTF-8 bytes,
// which is why the checks test for valid text before they demand valid results.
std::string randomText(std::mt19937& rng) {
    std::uniform_int_distribution<int> count(0, 24);
    std::uniform_int_distribution<std::size_t> fragment(0, std::size(kFragments) - 1);
    std::string s;
    for (int n = count(rng); n > 0; --n) s += kFragments[fragment(rng)];
    return s;
}

// Raises ASCII lower case only; bytes from 0x80 up pass unchanged. The parameter is unsigned so
// that such bytes stay positive.
int fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Stops within the text even when it is shorter than the name, because its terminator differs from
// the name's next character.
bool startsWithFolded(const char* text, const char* name) {
    for (; *name; ++text, ++name)
        if (fold(static_cast<unsigned char>(*text)) != fold(static_cast<unsigned char>(*name))) return false;
    return true;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool continuesLabel(char c) {
    // strchr also finds the terminator of its own string, so without the test for '\0' the end of
    // the text would count as a label character.
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || (c != '\0' && std::strchr("_$?\\.", c));
}

bool isValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, so 0xE2 announces three bytes; 0 marks a byte that
        // cannot start a character. The length is checked against the text before the following
        // bytes are read.
        std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                                                     : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// A plain model of the table lookups. It walks to the row with opcode -1 and takes the first match
// in table order, not the longest one.
template <typename Row>
const Row* firstMatch(const Row* table, const char* text, bool wordEnd) {
    for (const Row* row = table; row->opcode != -1; ++row) {
        if (!startsWithFolded(text, row->name)) continue;
        const char next = text[std::strlen(row->name)];
        // The following character is compared without folding, so after PI an upper case X rules
        // the row out and a lower case x does not.
        if (wordEnd && ((next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') || next == '_' || next == '$'))
            continue;
        return row;
    }
    return nullptr;
}

// Splits the whole text by repeated calls, as a caller walking an argument list would.
void checkArguments(const std::string& s) {
    const char* const start = s.c_str();
    const char* p = start;
    std::string param;
    for (std::size_t calls = 0; *p; ++calls) {
        // Each call must consume at least one byte, so there can be no more calls than bytes. This
        // bound ends the loop if the reader stops advancing.
        ASSERT_LE(calls, s.size());
        const char* before = p;
        const char* returned = getAParam(p, param);
        ASSERT_EQ(returned, p);
        ASSERT_GT(p, before);
        ASSERT_LE(p, start + s.size());
        // The argument is the text verbatim, then at most one delimiter.
        ASSERT_EQ(std::string(before, param.size()), param);
        // Any bytes taken beyond the argument are the delimiter. For "a,b" the first call takes 2
        // bytes for an argument of 1; only the last argument may end without a delimiter.
        const std::size_t consumed = static_cast<std::size_t>(p - before);
        if (consumed == param.size()) {
            ASSERT_EQ(*p, '\0');
        } else {
            ASSERT_EQ(consumed, param.size() + 1);
            ASSERT_NE(std::strchr(",;:", before[param.size()]), nullptr);
        }
    }
    // One more call at the terminator must give an empty argument and leave the pointer there.
    getAParam(p, param);
    EXPECT_TRUE(param.empty());
    EXPECT_EQ(p, start + s.size());
}

void checkStringBodies(const std::string& s) {
    const char* const start = s.c_str();
    const char* const end = start + s.size();
    std::string body;
    std::string param;
    // Starts at every byte, the terminator included, so the reader also begins inside escapes and
    // characters.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        const char* source = start + i;
        moveStringToBuffer(source, body);
        ASSERT_GE(source, start + i);
        ASSERT_LE(source, end);
        ASSERT_TRUE(*source == '"' || *source == '\0');
        // Escapes only shrink: a doubled quote takes two bytes and yields one.
        ASSERT_LE(body.size(), static_cast<std::size_t>(source - (start + i)));
        // A start on a continuation byte cuts a character in half, so its body need not be valid
        // even when the whole text is.
        const bool atCharacter = (static_cast<unsigned char>(start[i]) & 0xC0) != 0x80;
        if (atCharacter && isValidUtf8(s)) {
            ASSERT_TRUE(isValidUtf8(body)) << s;
        }
        // An argument that opens a string constant holds that constant whole,
        // ending where the body reader stopped.
        if (i > 0 && start[i - 1] == '"') {
            const char* q = start + i - 1;
            getAParam(q, param);
            // Length of the constant with its opening quote, plus the closing one if the body
            // reader stopped at it. For "ab" in quotes that is 3 + 1 = 4. The argument may run on
            // past the constant, hence the check for at least this length.
            const std::size_t extent = static_cast<std::size_t>(source - (start + i - 1)) + (*source ? 1 : 0);
            ASSERT_GE(param.size(), extent);
            ASSERT_EQ(param.compare(0, extent, std::string(start + i - 1, extent)), 0);
        }
    }
}

void checkLabelsAndLookups(const std::string& s) {
    for (std::size_t i = 0; i <= s.size(); ++i) {
        const char* text = s.c_str() + i;
        const int n = isLabel(text);
        ASSERT_GE(n, 0);
        ASSERT_LE(static_cast<std::size_t>(n), s.size() - i);
        // A name runs as far as label characters go; a refused one is a
        // constant's name.
        std::size_t run = 0;
        if (isAsciiLetter(text[0]) || text[0] == '_' || text[0] == '\\')
            for (run = 1; continuesLabel(text[run]); ++run) {
            }
        if (n > 0) {
            ASSERT_EQ(static_cast<std::size_t>(n), run) << text;
        } else if (run > 0) {
            // Zero for a proper run of label characters is right only if the entire run names a
            // constant: PI is refused, PIX is a label of length 3.
            bool constant = false;
            for (const NameEntry* row = consts; row->opcode != -1; ++row)
                constant = constant || (std::strlen(row->name) == run && startsWithFolded(text, row->name));
            ASSERT_TRUE(constant) << text;
        }
        // Compares row addresses, so the lookup must return the very row the model finds. Only the
        // two constant lookups ask for a word end.
        EXPECT_EQ(findFunc(text), firstMatch(funcs, text, false));
        EXPECT_EQ(findConst(text), firstMatch(consts, text, true));
        EXPECT_EQ(findOpr(text), firstMatch(oprs, text, false));
        EXPECT_EQ(findScriptFunc(text), firstMatch(scriptFuncs, text, false));
        EXPECT_EQ(findScriptConst(text), firstMatch(scriptConsts, text, true));
        EXPECT_EQ(findScriptOpr(text), firstMatch(scriptOprs, text, false));
    }
}

void checkCaseAndCopies(const std::string& a, const std::string& b, std::mt19937& rng) {
    const int ab = Tbstrcmp(a.c_str(), b.c_str());
    const int ba = Tbstrcmp(b.c_str(), a.c_str());
    // Reduces both results to -1, 0 or 1, since swapping the operands must flip the sign but need
    // not keep the size.
    ASSERT_EQ((ab > 0) - (ab < 0), -((ba > 0) - (ba < 0)));
    for (int mode = 0; mode <= 2; ++mode) {
        std::string c = a;
        convertCase(c, mode);
        ASSERT_EQ(c.size(), a.size());
        if (isValidUtf8(a)) {
            ASSERT_TRUE(isValidUtf8(c)) << a;
        }
        std::string again = c;
        convertCase(again, mode);
        ASSERT_EQ(again, c) << "mode " << mode;  // every mode is idempotent
    }
    // The range reaches from a negative count to two bytes past the end.
    std::uniform_int_distribution<int> cut(-1, static_cast<int>(a.size()) + 2);
    const int n = cut(rng);
    char* part = copyOfStringN(a.c_str(), n);
    ASSERT_NE(part, nullptr);
    const std::size_t length = std::strlen(part);
    ASSERT_LE(length, static_cast<std::size_t>(n < 0 ? 0 : n));
    ASSERT_EQ(a.compare(0, length, part), 0);
    if (isValidUtf8(a)) {
        // The cut may not split a character: a two-byte letter with n = 1 has to give an empty
        // copy.
        ASSERT_TRUE(isValidUtf8(part)) << a << " n=" << n;
    }
    zoneFree(defaultZone(), part);
}

}  // namespace

TEST(FormulaTextFuzz, RandomTextKeepsEveryReaderInBounds) {
    // The fixed seed repeats the same inputs on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    std::string previous;
    for (int round = 0; round < 2500; ++round) {
        const std::string s = randomText(rng);
        checkArguments(s);
        checkStringBodies(s);
        checkLabelsAndLookups(s);
        checkCaseAndCopies(s, previous, rng);
        // A failed ASSERT leaves only the helper it is in. This check ends the test and reports
        // the input that caused it.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "input: " << s;
            return;
        }
        previous = s;
    }
}

}  // namespace vorn
