// Reference text from outside (typed references, pasted text, formula text)
// through every reader: the 8-bit readers on the exact bytes and on a
// NUL-terminated copy, the 16-bit reader on the bytes taken as 16-bit units,
// and the string reader. Whatever is read must write back to text that reads
// to the same address.

#include "engine/ReferenceText.h"
#include "engine/ReferenceTextUnicode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using namespace vorn;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void rereads(CellAddress a) {
    char buf[kAddressTextSize];
    const int n = adToStr(a, buf, sizeof buf);
    CellAddress again;
    check(isCellNum(buf, again, 0) == n && again == a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view view(reinterpret_cast<const char*>(data), size);
    const std::string terminated(view);
    const bool hasNul = view.find('\0') != std::string_view::npos;

    for (int rowsAsWritten = 0; rowsAsWritten <= 1; ++rowsAsWritten) {
        CellAddress a, b, c, d;
        const int cell = isCellNum(view, a, rowsAsWritten);
        check(cell >= 0 && static_cast<std::size_t>(cell) <= size);
        if (!hasNul) check(isCellNum(terminated.c_str(), c, rowsAsWritten) == cell);
        if (cell && !rowsAsWritten) rereads(a);

        const int corner = isCellNumForRange(view, a, rowsAsWritten);
        check(corner >= 0 && static_cast<std::size_t>(corner) <= size);
        if (!hasNul) check(isCellNumForRange(terminated.c_str(), c, rowsAsWritten) == corner);

        const int range = isRange(view, a, b, rowsAsWritten);
        check(range >= 0 && static_cast<std::size_t>(range) <= size);
        if (!hasNul) check(isRange(terminated.c_str(), c, d, rowsAsWritten) == range);
        if (range && !rowsAsWritten) {
            rereads(a);
            rereads(b);
        }

        const int valid = isValidAddress(view, a, b, rowsAsWritten);
        check(valid == 0 || valid == 1);
        if (!hasNul) check(isValidAddress(terminated.c_str(), c, d, rowsAsWritten) == valid);
    }

    CellAddress first, second;
    const TextRange found = isNSStringRange(view, first, second);
    if (found.found()) {
        check(found.location + found.length <= size);
        rereads(first);
        if (!second.isNone()) rereads(second);
    }

    // The same bytes as 16-bit units, in an exact-size copy and terminated.
    std::u16string wide(size / 2, u'\0');
    std::memcpy(wide.data(), data, wide.size() * sizeof(char16_t));
    CellAddress w;
    const int unichar = isUnicharCellAd(std::u16string_view(wide), w, 0);
    check(unichar >= 0 && static_cast<std::size_t>(unichar) <= wide.size());
    if (unichar) rereads(w);
    if (wide.find(u'\0') == std::u16string::npos) check(isUnicharCellAd(wide.c_str(), w, 0) == unichar);
    check(passUniW(wide.c_str()) <= wide.c_str() + wide.size());
    return 0;
}
