// An arbitrary display-format pattern and value, and the same bytes as a
// formatter's archive. Text must come out bounded by the pattern's length,
// valid UTF-8 when the pattern is, and a formatter must archive and read back
// byte for byte. Only ArchiveError may come out of reading.

#include "engine/VornNumberFormatter.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/foundation/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vorn;

namespace {

void checkText(const VornNumberFormatter& f, const std::string& pattern, double value) {
    for (const std::optional<std::string>& text : {f.stringForObjectValue(value), f.fracForObject(value)}) {
        if (!text) continue;
        // Digits of the largest double, grouping and the exponent, beyond
        // what the pattern itself holds.
        if (text->size() > 3 * pattern.size() + 2048) std::abort();
        if (utf8IsValid(pattern) && !utf8IsValid(*text)) std::abort();
    }
}

ByteBuffer archived(const VornNumberFormatter& f) {
    TypedArchiver a;
    f.encodeWithCoder(a);
    return a.takeData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double value = 0.0;
    std::memcpy(&value, data, sizeof value);
    const std::uint8_t options = data[8];
    const std::string pattern(reinterpret_cast<const char*>(data + 9), size - 9);

    VornNumberFormatter f;
    if (options & 1) f.setDecimalSeparator(",");
    if (options & 2) f.setThousandSeparator("\xE2\x80\xAF");
    f.setFormat(pattern);
    checkText(f, pattern, value);
    checkText(f, pattern, -value);
    checkText(f, pattern, 0.0);

    const ByteBuffer bytes = archived(f);
    VornNumberFormatter back;
    TypedUnarchiver u(bytes);
    back.initWithCoder(u);
    // Malformed UTF-8 is written repaired, so only valid text comes back as it was.
    if (utf8IsValid(pattern)) {
        if (!(back == f) || archived(back) != bytes) std::abort();
        if (back.stringForObjectValue(value) != f.stringForObjectValue(value)) std::abort();
    } else if (archived(back) != bytes) {
        std::abort();
    }

    VornNumberFormatter hostile;
    try {
        TypedUnarchiver h(data, size);
        hostile.initWithCoder(h);
        checkText(hostile, hostile.format(), value);
        VornNumberFormatter again;
        TypedUnarchiver r(archived(hostile));
        again.initWithCoder(r);
        if (!(again == hostile)) std::abort();
    } catch (const ArchiveError&) {
        if (!(hostile == VornNumberFormatter())) std::abort();
    }
    return 0;
}
