// Arbitrary bytes through every reader of number, date and time text, and
// the writers' texts back through the readers.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/DateTimeEntry.h"
#include "engine/FormulaEntry.h"
#include "engine/NumberEntry.h"
#include "engine/NumberText.h"

using namespace vorn;

// The input is used twice: whole, as text for the readers, and, from 8 bytes up, as the bits of a
// double for the writers. In both passes a finite number written by Tbftoa must read back bit for
// bit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    int kind = 0;
    double value = 0;
    // With a value argument the result is tested against 1 for success; the form without one,
    // further down, gives a length.
    if (lenOfNumber(text, kind, value) == 1 && std::isfinite(value)) {
        const std::string written = Tbftoa(value);
        double back = 0;
        // Comparing bits tells 0.0 from -0.0, which == would treat as equal.
        if (lenOfNumber(written, kind, back) != 1 ||
            std::bit_cast<std::uint64_t>(back) != std::bit_cast<std::uint64_t>(value)) {
            std::abort();
        }
    }
    // The length must lie between 0 and size before Tbatof is given it.
    const int length = lenOfNumber(text, kind);
    if (length < 0 || static_cast<std::size_t>(length) > size) {
        std::abort();
    }
    (void)Vatof(text);
    (void)Tbatof(text, length);

    double serial = 0;
    if (isDate(text, serial, kind) == 1) {
        std::string shown;
        formatDate(shown, serial, 33);
    }
    unsigned long seconds = 0;
    if (isTime(text, seconds) > static_cast<int>(size)) {
        std::abort();
    }
    (void)isFormulaFormula(text);
    (void)isPointFormula(text);

    // Eight bytes also make a double for the writers.
    if (size >= 8) {
        double any;
        // Copied because data need not be aligned for a double.
        std::memcpy(&any, data, sizeof any);
        std::string shown;
        // The code runs from 0 to 39 and the precision from 0 to 119; a ninth byte of 77 gives
        // code 37. Exactly 8 bytes use code 0 and precision 2.
        const int code = size > 8 ? data[8] % 40 : 0;
        const int precision = size > 9 ? data[9] % 120 : 2;
        formatNumber(shown, any, precision, code);
        if (code == 37 && shown.size() > 500) {
            std::abort();
        }
        if (std::isfinite(any)) {
            const std::string written = Tbftoa(any);
            double back = 0;
            if (lenOfNumber(written, kind, back) != 1 ||
                std::bit_cast<std::uint64_t>(back) != std::bit_cast<std::uint64_t>(any == 0 ? 0.0 : any)) {
                std::abort();
            }
        }
    }
    return 0;
}
