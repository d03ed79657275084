// Random and mutated texts through every reference-text reader: none may look
// past its text (AddressSanitizer watches the exact-size copies), every answer
// must be a well-formed result, and whatever the writers write must read back
// to the same address or range.

#include "engine/ColumnLetters.h"
#include "engine/ReferenceText.h"
#include "engine/ReferenceTextUnicode.h"

#include "tests/engine/AddressTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

// The last zero-based row or column, 1073741823, which is written as row 1073741824 or column
// CLIQILL.
constexpr std::uint32_t kMax = static_cast<std::uint32_t>(maxCoord);

// The top bit of both words must be clear in an address that a reader reports as found.
bool wellFormed(CellAddress a) {
    return (a.rowWord() & 0x80000000u) == 0 && (a.colWord() & 0x80000000u) == 0;
}

// Turns each byte into one 16-bit unit without decoding UTF-8, so only ASCII text keeps its
// meaning.
std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Counts UTF-8 characters by leaving out continuation bytes, those of the form 10xxxxxx. The three
// bytes of an ellipsis count as 1, and a stray continuation byte counts as 0.
std::size_t characters(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

// Draws all its texts and addresses from one seeded generator, so each call depends on the calls
// before it. Adding or reordering a draw changes every later text of the run.
class TextMaker {
public:
    explicit TextMaker(std::uint64_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. n must be at least 1, because 0 - 1 would wrap to the largest 32-bit
    // value.
    std::uint32_t below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_); }

    std::uint32_t coord() {
        // Values on both sides of a change in text length, besides the ends of the sheet. Column
        // 701 is ZZ and 702 is AAA; 18277 is ZZZ and 18278 is AAAA; row 99998 is written with five
        // digits and 99999 with six.
        static constexpr std::uint32_t edges[] = {0,     1,      24,     25,        26,        27,
                                                  700,   701,    702,    18277,     18278,     35853,
                                                  35854, 99998,  99999,  321272405, 321272406, kMax - 1,
                                                  kMax};
        // Evenly random values would hardly ever hit an edge or a short address, so edges, small
        // values and the whole span get a third of the draws each.
        switch (below(3)) {
        case 0: return edges[below(std::size(edges))];
        case 1: return below(100000);
        default: return below(kMax) + 1;
        }
    }

    CellAddress address() { return cellAt(coord(), coord(), below(4)); }

    std::string randomBytes() {
        std::string s(below(40), '\0');
        for (char& c : s) c = static_cast<char>(below(256));
        return s;
    }

    // Runs of the characters reference text is made of.
    std::string tokens() {
        // Whole pieces reach deeper into the readers than random bytes do. Among them are the
        // largest column and row, a number of eleven digits, and an ellipsis both complete and cut
        // short.
        static const char* const fragments[] = {
            "A", "z", "Q", "CLIQILL", "ZZZZZZZZ", "1", "0", "9", "1073741824", "99999999999", "$", ":", ".",
            "..", "...", " ", "\t", "\"", "!", "::", "[", "]", "_", "?", "\\", "+", "\xE2\x80\xA6", "\xE2\x80",
            "\xBC", "\xC3\xA9", "\0",
        };
        std::string s;
        const std::uint32_t n = below(16);
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* p = fragments[below(std::size(fragments))];
            // The last fragment looks empty as a C string and appending it would add nothing, so
            // it is recognised here and a real NUL character is put into the text.
            if (*p == '\0')
                s.push_back('\0');
            else
                s += p;
        }
        return s;
    }

    // A written reference with a few bytes changed, inserted or cut off.
    std::string mutated() {
        std::string s;
        if (below(3) == 0) s = "\"Sheet\"!";
        rangeToStr(address(), address(), written_);
        s += written_;
        const std::uint32_t edits = below(4);
        // Stops as soon as the text is empty, since there is no position left to pick and below
        // must not be given 0.
        for (std::uint32_t i = 0; i < edits && !s.empty(); ++i) {
            const std::size_t at = below(static_cast<std::uint32_t>(s.size()));
            switch (below(4)) {
            case 0: s[at] = static_cast<char>(below(256)); break;
            // The literal holds nine characters, so indexes 0 to 8 reach each of them and never
            // its terminating NUL.
            case 1: s.insert(at, 1, "$:.0aZ _\xE2"[below(9)]); break;
            case 2: s.erase(at, 1); break;
            default: s.resize(at); break;
            }
        }
        return s;
    }

    std::string text() {
        switch (below(3)) {
        case 0: return randomBytes();
        case 1: return tokens();
        default: return mutated();
        }
    }

private:
    std::mt19937_64 rng_;
    std::string written_;
};

// The address read must be written back to a text that reads to it again.
void expectRereads(CellAddress a) {
    ASSERT_TRUE(wellFormed(a));
    char buf[kAddressTextSize];
    const int n = adToStr(a, buf, sizeof buf);
    CellAddress again;
    // The reader must consume exactly the n characters the writer reported, so a partial read
    // fails even if the address happens to match.
    ASSERT_EQ(isCellNum(buf, again, 0), n) << buf;
    ASSERT_EQ(again, a) << buf;
}

// Runs one text through the bounded, terminated and 16-bit readers and checks their answers
// against each other. A failed ASSERT leaves only the function it stands in, so a caller that
// wants to stop must ask for the failure itself.
void readEverything(const std::string& text) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::size_t size = text.size();
    // Exact-size copies with nothing after them, and terminated copies with
    // nothing after the NUL.
    auto bytes = std::make_unique<char[]>(size);
    std::copy(text.begin(), text.end(), bytes.get());
    const std::string_view view(bytes.get(), size);
    // make_unique sets the array to zero, so the extra last element is already the NUL and only
    // the text has to be copied.
    auto terminated = std::make_unique<char[]>(size + 1);
    std::copy(text.begin(), text.end(), terminated.get());
    const char* const cText = terminated.get();
    const std::u16string wideText = widen(text);
    auto units = std::make_unique<char16_t[]>(size);
    std::copy(wideText.begin(), wideText.end(), units.get());
    const std::u16string_view wideView(units.get(), size);
    auto wideTerminated = std::make_unique<char16_t[]>(size + 1);
    std::copy(wideText.begin(), wideText.end(), wideTerminated.get());
    const char16_t* const wide = wideTerminated.get();
    // A NUL inside the text ends the terminated readers early while the bounded ones go on past
    // it, so the two forms are compared only for texts without one.
    const bool terminatedAgrees = text.find('\0') == std::string::npos;

    for (int rowsAsWritten = 0; rowsAsWritten <= 1; ++rowsAsWritten) {
        CellAddress a, b, c, d;
        const int cell = isCellNum(view, a, rowsAsWritten);
        ASSERT_GE(cell, 0);
        ASSERT_LE(static_cast<std::size_t>(cell), size);
        if (terminatedAgrees) {
            ASSERT_EQ(isCellNum(cText, b, rowsAsWritten), cell);
            if (cell) {
                ASSERT_EQ(a, b);
            }
        }
        if (cell && !rowsAsWritten) expectRereads(a);

        const int corner = isCellNumForRange(view, a, rowsAsWritten);
        // A negative result fails here too, because the cast turns it into a huge number.
        ASSERT_LE(static_cast<std::size_t>(corner), size);
        if (terminatedAgrees) {
            ASSERT_EQ(isCellNumForRange(cText, b, rowsAsWritten), corner);
        }
        if (cell) {
            // The reverse does not hold: "A1B" is a corner of length 2 but no cell, since the
            // corner reader lets a letter follow.
            ASSERT_EQ(corner, cell) << "a cell is also a corner";
        }
        if (corner && !rowsAsWritten) expectRereads(a);

        const int unichar = isUnicharCellAd(wideView, c, rowsAsWritten);
        ASSERT_EQ(unichar, corner) << "the 16-bit reader reads ASCII as the 8-bit one";
        if (terminatedAgrees) {
            ASSERT_EQ(isUnicharCellAd(wide, d, rowsAsWritten), unichar);
        }

        const int range = isRange(view, a, b, rowsAsWritten);
        ASSERT_LE(static_cast<std::size_t>(range), size);
        if (terminatedAgrees) {
            ASSERT_EQ(isRange(cText, c, d, rowsAsWritten), range);
            if (range) {
                ASSERT_TRUE(a == c && b == d);
            }
        }
        if (range && !rowsAsWritten) {
            expectRereads(a);
            expectRereads(b);
        }

        const int valid = isValidAddress(view, a, b, rowsAsWritten);
        // A valid address is a range or a cell within the length limit, so the answer is worked
        // out again here from the separate readers and a count of characters.
        ASSERT_EQ(valid, (range || cell) && characters(text) <= kMaxAddressTextLength ? 1 : 0);
        ASSERT_EQ(valid == 0, a.isNone() && b.isNone());
        if (terminatedAgrees) {
            ASSERT_EQ(isValidAddress(cText, c, d, rowsAsWritten), valid);
            // Needs no test for success, because a refusal sets both addresses to none in either
            // form.
            ASSERT_TRUE(a == c && b == d);
        }
    }

    CellAddress first, second;
    const TextRange found = isNSStringRange(view, first, second);
    if (found.found()) {
        ASSERT_LE(found.location + found.length, size);
        expectRereads(first);
        // When only a single cell is found, the second address stays none and there is nothing to
        // write back.
        if (!second.isNone()) expectRereads(second);
    } else {
        ASSERT_TRUE(first.isNone() && second.isNone());
    }

    const char16_t* past = passUniW(wide);
    // Equality is allowed: a text of nothing but blanks is skipped up to its terminator.
    ASSERT_LE(past, wide + size);
    ASSERT_LE(passW(cText), cText + text.size());
}

} // namespace

TEST(ReferenceTextFuzz, NoReaderRunsOffItsText) {
    TextMaker maker(20240611);
    for (int i = 0; i < 60000; ++i) {
        readEverything(maker.text());
        // Ends at the first bad text; otherwise the loop would go on and could bury it under
        // thousands of further failures.
        if (HasFatalFailure()) return;
    }
}

TEST(ReferenceTextFuzz, LongRunsStayInBounds) {
    for (const char* unit : {"A", "9", " ", "$", ".", "\xE2\x80\xA6"}) {
        std::string s;
        // A thousand repeats exceed the 890 characters a valid address may have, also for the
        // ellipsis, which counts as one character but takes three bytes.
        for (int i = 0; i < 1000; ++i) s += unit;
        readEverything(s);
        readEverything("A1" + s);
        readEverything("A1:" + s);
        readEverything("\"" + s);
        readEverything("[" + s);
    }
}

TEST(ReferenceTextFuzz, WrittenAddressesAndRangesReadBack) {
    TextMaker maker(7);
    std::string text, lower;
    for (int i = 0; i < 100000; ++i) {
        const CellAddress a = maker.address();
        const CellAddress b = maker.address();

        adToStr(a, text);
        CellAddress got;
        ASSERT_EQ(isCellNum(text.c_str(), got, 0), static_cast<int>(text.size())) << text;
        ASSERT_EQ(got, a) << text;
        lower = text;
        // The cast to unsigned char is required, as tolower is undefined for negative values other
        // than EOF.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_EQ(isCellNum(std::string_view(lower), got, 0), static_cast<int>(text.size())) << lower;
        ASSERT_EQ(got, a) << lower;
        ASSERT_EQ(isUnicharCellAd(widen(text), got, 0), static_cast<int>(text.size())) << text;
        ASSERT_EQ(got, a) << text;
        ASSERT_EQ(adToNSStr(a), text);

        const unsigned col = colOfAddress(a);
        const std::string letters = colCellStr(col);
        // Letters and column numbers must be exact inverses, both counted from zero: 702 gives AAA
        // and AAA gives 702.
        ASSERT_EQ(ltoi(letters.c_str(), static_cast<int>(letters.size())), col) << letters;

        rangeToStr(a, b, text);
        CellAddress first, second;
        ASSERT_EQ(isRange(text.c_str(), first, second, 0), static_cast<int>(text.size())) << text;
        ASSERT_TRUE(first == a && second == b) << text;
        ASSERT_EQ(isValidAddress(std::string_view(text), first, second, 0), 1) << text;
        ASSERT_TRUE(first == a && second == b) << text;
        ASSERT_EQ(rangeToNSStr(a, b), text);

        const std::string sheetText = "\"Sheet 1\"!" + text;
        const TextRange found = isNSStringRange(sheetText, first, second);
        // The quoted sheet name with its exclamation mark is 10 characters long, so the range
        // starts at 10 and takes up the rest of the text.
        ASSERT_EQ(found, (TextRange{10, text.size()})) << sheetText;
        ASSERT_TRUE(first == a && second == b) << sheetText;
    }
}

}  // namespace vorn
