#include "formula/InputSharing.h"

#include "formula/RpnInstruction.h"
#include "platform/foundation/Zone.h"

#include <cstring>
#include <unordered_map>

namespace vorn::inputsharing {

namespace {

// Holders beyond the first, by block; a block held once has no entry. Never
// destroyed: a store that outlives the end of main still lets go of its
// blocks.
std::unordered_map<const void*, std::uint32_t>& extraHolders() {
    static auto* const table = new std::unordered_map<const void*, std::uint32_t>;
    return *table;
}

// The slots name their blocks in a disguised form: they hold no block, and
// a block only they still named would otherwise hide a leak from the leak
// checker.
constexpr std::uintptr_t kDisguise = ~std::uintptr_t{0};

template <class T>
class WeakPointer {
public:
    T* get() const { return reinterpret_cast<T*>(bits_ ^ kDisguise); }
    void set(T* p) { bits_ = reinterpret_cast<std::uintptr_t>(p) ^ kDisguise; }

private:
    std::uintptr_t bits_ = kDisguise;
};

// The hash is kept with the block, so that a fresh program unlike the one
// offered is told apart without reading that block, which is rarely still
// in the cache.
struct ProgramSlot {
    WeakPointer<std::uint8_t> program;
    std::size_t length = 0;
    std::uint64_t hash = 0;
};
ProgramSlot programSlots[kProgramSlots];
WeakPointer<char> textSlots[kTextSlots];

// Each stretch of a program that is not a cache word, in order: the run of
// a formula writes whether it found a cell into the last four bytes of each
// address operand, a note that says nothing of what the program is.
template <class Stretch>
void forEachStretch(const std::uint8_t* program, std::size_t length, Stretch stretch) {
    std::size_t from = 0;
    for (std::size_t pos = 0; pos < length;) {
        const bool address = length - pos >= kRpnAddressSize && readRpnHeader(program + pos).opcode == kOpAddress;
        const std::size_t size = address ? kRpnAddressSize : rpnInstructionSize(program, length, pos);
        if (size == 0) break;
        if (address) {
            stretch(from, pos + size - 4);
            from = pos + size;
        }
        pos += size;
    }
    stretch(from, length);
}

std::uint64_t mix(std::uint64_t h, const std::uint8_t* bytes, std::size_t n) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
    for (; n >= 8; bytes += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 32;
    }
    for (; n > 0; ++bytes, --n) h = (h ^ *bytes) * kMultiplier;
    return h ^ (h >> 29);
}

std::uint64_t programHash(const std::uint8_t* program, std::size_t length) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ length;
    forEachStretch(program, length, [&](std::size_t from, std::size_t to) {
        if (to > from) h = mix(h, program + from, to - from);
    });
    return h;
}

bool samePrograms(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
    bool same = true;
    forEachStretch(a, length, [&](std::size_t from, std::size_t to) {
        if (same && to > from) same = std::memcmp(a + from, b + from, to - from) == 0;
    });
    return same;
}

std::size_t textSlot(const char* text, std::size_t length) {
    return static_cast<std::size_t>(mix(0xcbf29ce484222325ull, reinterpret_cast<const std::uint8_t*>(text), length) %
                                    kTextSlots);
}

void hold(const void* block) { ++extraHolders()[block]; }

// One holder fewer; true when the caller was the last one.
bool dropHolder(const void* block) {
    auto& table = extraHolders();
    if (table.empty()) return true;
    const auto it = table.find(block);
    if (it == table.end()) return true;
    if (--it->second == 0) table.erase(it);
    return false;
}

}  // namespace

std::uint8_t* internProgram(std::uint8_t* fresh, std::size_t length, std::uint16_t& ticket) {
    ticket = 0;
    if (!fresh || length == 0) return fresh;
    const std::uint64_t hash = programHash(fresh, length);
    const std::size_t at = static_cast<std::size_t>(hash % kProgramSlots);
    ProgramSlot& slot = programSlots[at];
    ticket = static_cast<std::uint16_t>(at + 1);
    std::uint8_t* const offered = slot.program.get();
    if (offered && offered != fresh && slot.length == length && slot.hash == hash &&
        samePrograms(offered, fresh, length)) {
        zoneFree(defaultZone(), fresh);
        hold(offered);
        return offered;
    }
    slot.program.set(fresh);
    slot.length = length;
    slot.hash = hash;
    return fresh;
}

void holdProgram(const std::uint8_t* program) {
    if (program) hold(program);
}

void releaseProgram(std::uint8_t* program, std::uint16_t ticket) {
    if (!program || !dropHolder(program)) return;
    if (ticket != 0 && ticket <= kProgramSlots && programSlots[ticket - 1].program.get() == program)
        programSlots[ticket - 1] = ProgramSlot{};
    zoneFree(defaultZone(), program);
}

std::uint8_t* ownProgram(std::uint8_t* program, std::size_t length) {
    if (!program || !programHeldByOthers(program)) return program;
    auto* copy = static_cast<std::uint8_t*>(zoneCalloc(defaultZone(), length ? length : 1, 1));
    std::memcpy(copy, program, length);
    dropHolder(program);
    return copy;
}

bool programHeldByOthers(const std::uint8_t* program) {
    const auto& table = extraHolders();
    return !table.empty() && table.count(program) != 0;
}

char* internText(char* fresh, std::uint8_t& ticket) {
    ticket = 0;
    if (!fresh) return fresh;
    const std::size_t length = std::strlen(fresh);
    const std::size_t at = textSlot(fresh, length);
    WeakPointer<char>& slot = textSlots[at];
    ticket = static_cast<std::uint8_t>(at + 1);
    char* const offered = slot.get();
    if (offered && offered != fresh && std::strcmp(offered, fresh) == 0) {
        zoneFree(defaultZone(), fresh);
        hold(offered);
        return offered;
    }
    slot.set(fresh);
    return fresh;
}

void holdText(const char* text) {
    if (text) hold(text);
}

void releaseText(char* text, std::uint8_t ticket) {
    if (!text || !dropHolder(text)) return;
    if (ticket != 0 && ticket <= kTextSlots && textSlots[ticket - 1].get() == text) textSlots[ticket - 1].set(nullptr);
    zoneFree(defaultZone(), text);
}

}  // namespace vorn::inputsharing
