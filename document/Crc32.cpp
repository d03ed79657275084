#include "document/Crc32.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORN_CRC32_FOLD 1
#include <immintrin.h>
#endif

namespace vorn {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// Eight tables, so that the loop takes eight bytes per step: the check runs
// over every byte of every file saved or opened.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables makeTables() {
    Tables tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kPolynomial & (0u - (crc & 1u)));
        tables[0][byte] = crc;
    }
    for (std::uint32_t byte = 0; byte < 256; ++byte)
        for (std::size_t k = 1; k < tables.size(); ++k)
            tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xFFu];
    return tables;
}

const Tables& tables() {
    static const Tables built = makeTables();
    return built;
}

std::uint32_t addByTables(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size) {
    const Tables& t = tables();
    while (size >= 8) {
        const std::uint32_t low = crc ^ (std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                         std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
              t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
        bytes += 8;
        size -= 8;
    }
    while (size-- > 0) crc = (crc >> 8) ^ t[0][(crc ^ *bytes++) & 0xFFu];
    return crc;
}

#if defined(VORN_CRC32_FOLD)

// Folding with carry-less multiplication (Gopal et al., "Fast CRC
// Computation for Generic Polynomials Using PCLMULQDQ Instruction"): four
// 16-byte lanes are each multiplied forward by x^512 and the next 64 bytes
// added, then the lanes are folded into one and reduced to 32 bits. The
// constants are powers of x modulo the polynomial, bit-reflected: x^(512+32)
// and x^(512-32) for the four-lane step, x^(128+32) and x^(128-32) for one
// lane, x^64 for the last fold, then the polynomial and its Barrett quotient.
constexpr std::size_t kFoldMinimum = 64;

#define VORN_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

VORN_FOLD_TARGET inline __m128i load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The lane times the constants: its low half by the low one, its high half
// by the high one.
VORN_FOLD_TARGET inline __m128i fold(__m128i lane, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x00), _mm_clmulepi64_si128(lane, k, 0x11));
}

VORN_FOLD_TARGET std::uint32_t addByFolding(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size) {
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596ll, 0x154442bd4ll);
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009ell, 0x1751997d0ll);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124ll);
    const __m128i poly = _mm_set_epi64x(0x1f7011641ll, 0x1db710641ll);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(bytes + 16);
    __m128i x3 = load(bytes + 32);
    __m128i x4 = load(bytes + 48);
    bytes += 64;
    size -= 64;
    while (size >= 64) {
        x1 = _mm_xor_si128(fold(x1, k1k2), load(bytes));
        x2 = _mm_xor_si128(fold(x2, k1k2), load(bytes + 16));
        x3 = _mm_xor_si128(fold(x3, k1k2), load(bytes + 32));
        x4 = _mm_xor_si128(fold(x4, k1k2), load(bytes + 48));
        bytes += 64;
        size -= 64;
    }
    x1 = _mm_xor_si128(fold(x1, k3k4), x2);
    x1 = _mm_xor_si128(fold(x1, k3k4), x3);
    x1 = _mm_xor_si128(fold(x1, k3k4), x4);
    while (size >= 16) {
        x1 = _mm_xor_si128(fold(x1, k3k4), load(bytes));
        bytes += 16;
        size -= 16;
    }
    // 128 bits to 64, then to 32 with x^64, then Barrett's reduction.
    __m128i t = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), t);
    t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    x1 = _mm_xor_si128(x1, t);
    crc = static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
    return addByTables(crc, bytes, size);
}

bool canFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#endif

// Polynomials over GF(2) modulo the CRC's, bit-reflected (bit 31 is x^0):
// a * b.
std::uint32_t multiplyModulo(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (std::uint32_t m = 1u << 31; m != 0; m >>= 1) {
        if (a & m) product ^= b;
        b = (b & 1u) ? (b >> 1) ^ kPolynomial : b >> 1;
    }
    return product;
}

// x^(8 * bytes) modulo the polynomial: what a run of that many zero bytes
// multiplies a check by.
std::uint32_t shiftOfBytes(std::uint64_t bytes) {
    std::uint32_t power = 1u << 30;  // x^1
    for (int i = 0; i < 3; ++i) power = multiplyModulo(power, power);  // x^8
    std::uint32_t result = 1u << 31;  // x^0
    for (; bytes != 0; bytes >>= 1) {
        if (bytes & 1u) result = multiplyModulo(result, power);
        power = multiplyModulo(power, power);
    }
    return result;
}

}  // namespace

void Crc32::add(const std::uint8_t* bytes, std::size_t size) {
#if defined(VORN_CRC32_FOLD)
    if (size >= kFoldMinimum && canFold()) {
        state_ = addByFolding(state_, bytes, size);
        return;
    }
#endif
    state_ = addByTables(state_, bytes, size);
}

std::uint32_t Crc32::combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
    return multiplyModulo(shiftOfBytes(secondLength), first) ^ second;
}

}  // namespace vorn
