/*
 * Compares and searches byte strings, folding case for a-z only. The char overloads of Tbstrcmp
 * hold the loops, the unsigned char ones forward to them, and isStrInStr uses the bounded one when
 * case is ignored. orderNSStrings stands apart: it compares exact bytes and reverses the sign.
 */
#include "engine/StringCompare.h"

#include <cstring>
#include <string_view>

namespace vorn {

namespace {

inline int folded(const char* text, int i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and order
    // before ASCII.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

inline const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

int Tbstrcmp(const char* a, const char* b) {
    a = orEmpty(a);
    b = orEmpty(b);
    for (int i = 0;; ++i) {
        const int ca = folded(a, i);
        const int cb = folded(b, i);
        // A text that ends first differs here through its zero byte, so neither is read past its
        // end: "ab" against "ABC" gives 0 - 67 = -67.
        if (ca != cb || ca == 0) return ca - cb;
    }
}

int Tbstrcmp(const char* a, const char* b, int n) {
    a = orEmpty(a);
    b = orEmpty(b);
    for (int i = 0; i < n; ++i) {
        const int ca = folded(a, i);
        const int cb = folded(b, i);
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

int Tbstrcmp(const unsigned char* a, const unsigned char* b) {
    return Tbstrcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
}

int Tbstrcmp(const unsigned char* a, const unsigned char* b, int n) {
    return Tbstrcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), n);
}

int orderNSStrings(const std::string& a, const std::string& b) {
    const int order = a.compare(b);
    return order < 0 ? 1 : (order > 0 ? -1 : 0);
}

int isStrInStr(const char* needle, const char* haystack, int ignoreCase) {
    needle = orEmpty(needle);
    haystack = orEmpty(haystack);
    const std::string_view key(needle);
    const std::string_view text(haystack);
    if (key.empty()) return 0;
    if (key.size() > text.size()) return -1;
    if (!ignoreCase) {
        const auto at = text.find(key);
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }
    const int length = static_cast<int>(key.size());
    // The last offset where the needle still fits, 3 for sizes 5 and 2. The size check above keeps
    // this unsigned subtraction from wrapping.
    const std::size_t last = text.size() - key.size();
    for (std::size_t at = 0; at <= last; ++at)
        if (Tbstrcmp(needle, haystack + at, length) == 0) return static_cast<int>(at);
    return -1;
}

}  // namespace vorn
