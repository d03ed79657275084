// The two forms of a cell's content: making the full form when something
// needs it, and going back to the compact form when the content is one of
// the common constants again.

#include "engine/ACell.h"

#include "engine/ShortestNumberText.h"

#include <algorithm>
#include <functional>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VORN_POISON_FREE_PARTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_POISON_FREE_PARTS 1
#endif
#endif
#if defined(VORN_POISON_FREE_PARTS)
#include <sanitizer/asan_interface.h>
#endif

namespace vorn {

namespace {

// Texts made for a compact cell's input, each good until this many more are
// made.
constexpr std::size_t kTextRing = 16;

const char* ringCopy(const char* text) {
    static thread_local std::string texts[kTextRing];
    static thread_local std::size_t next = 0;
    std::string& out = texts[next];
    next = (next + 1) % kTextRing;
    out = text;
    return out.c_str();
}

// The full parts come from slabs of exactly their size: a part from the
// general heap would take a larger block with the heap's own bookkeeping,
// and a sheet holds a part for each of its formulas. Each slab keeps its
// own list of free parts (a free part's first word links it) and a count of
// those in use. A slab with none in use goes back at once, but for one that
// is kept: entering number after number makes and frees a part each time,
// and fetching a slab for each was slow. So a closed sheet returns its room.
constexpr std::size_t kPartsPerSlab = 4096;

union PartSlot {
    PartSlot* next;
    alignas(CellPart) unsigned char bytes[sizeof(CellPart)];
};
static_assert(sizeof(PartSlot) == sizeof(CellPart), "parts are packed in their slabs");

constexpr std::size_t kNotOpen = ~std::size_t{0};

struct PartSlab {
    std::size_t used = 0;
    std::size_t fresh = 0;  // slots from here on were never handed out
    std::size_t openAt = kNotOpen;  // position among the open slabs
    PartSlot* free = nullptr;
    PartSlot slots[kPartsPerSlab];
};

// Never destroyed: a store that outlives the end of main still names its
// parts, and the slab kept stays reachable.
struct PartPool {
    std::vector<PartSlab*> slabs;  // by address
    std::vector<PartSlab*> open;   // with room
    PartSlab* keptEmpty = nullptr;
};
PartPool& pool() {
    static auto* const thePool = new PartPool;
    return *thePool;
}

// Under the address sanitizer a free part is poisoned, so that a use after
// free is still caught although the memory stays in the pool.
#if defined(VORN_POISON_FREE_PARTS)
void poisonSlot(PartSlot* slot) { __asan_poison_memory_region(slot, sizeof(PartSlot)); }
void unpoisonSlot(PartSlot* slot) { __asan_unpoison_memory_region(slot, sizeof(PartSlot)); }
#else
void poisonSlot(PartSlot*) {}
void unpoisonSlot(PartSlot*) {}
#endif

void openSlab(PartPool& p, PartSlab* slab) {
    slab->openAt = p.open.size();
    p.open.push_back(slab);
}

void closeSlab(PartPool& p, PartSlab* slab) {
    PartSlab* last = p.open.back();
    p.open[slab->openAt] = last;
    last->openAt = slab->openAt;
    p.open.pop_back();
    slab->openAt = kNotOpen;
}

PartSlab* slabOf(PartPool& p, const void* part) {
    const auto at = std::upper_bound(p.slabs.begin(), p.slabs.end(), part, [](const void* x, const PartSlab* s) {
        return std::less<const void*>()(x, static_cast<const void*>(s));
    });
    return *(at - 1);
}

CellPart* newPart() {
    PartPool& p = pool();
    if (p.open.empty()) {
        auto* slab = new PartSlab;
        p.slabs.insert(std::upper_bound(p.slabs.begin(), p.slabs.end(), slab, std::less<PartSlab*>()), slab);
        openSlab(p, slab);
    }
    PartSlab* slab = p.open.back();
    PartSlot* slot;
    if (slab->free) {
        slot = slab->free;
        unpoisonSlot(slot);
        slab->free = slot->next;
    } else {
        slot = &slab->slots[slab->fresh++];
    }
    if (slab == p.keptEmpty) p.keptEmpty = nullptr;
    if (++slab->used == kPartsPerSlab) closeSlab(p, slab);
    return new (slot->bytes) CellPart;
}

void deletePart(CellPart* full) {
    full->~CellPart();
    PartPool& p = pool();
    PartSlab* slab = slabOf(p, full);
    auto* slot = reinterpret_cast<PartSlot*>(full);
    // Cleared, so that what the part pointed to is not kept alive in the
    // eyes of a leak checker.
    std::memset(slot->bytes, 0, sizeof slot->bytes);
    slot->next = slab->free;
    slab->free = slot;
    poisonSlot(slot);
    if (slab->openAt == kNotOpen) openSlab(p, slab);
    if (--slab->used != 0) return;
    if (!p.keptEmpty) {
        p.keptEmpty = slab;
        return;
    }
    closeSlab(p, slab);
    p.slabs.erase(std::lower_bound(p.slabs.begin(), p.slabs.end(), slab, std::less<PartSlab*>()));
    for (PartSlot& s : slab->slots) unpoisonSlot(&s);
    delete slab;
}

bool onlyTheText(const Input& in) {
    return in.flags == Input::kFreeString && !in.programRejected && !in.rpnStack && in.theString;
}

// The value has nothing set beyond its type and the given field.
bool plainNumber(const Value& v) {
    return v.type == kValueNumber && !v.malloced && v.sh == 0 && v.error == 0 && !v.string && v.c1.bits == 0 &&
           v.c2.bits == 0;
}

bool plainString(const Value& v) {
    return v.type == kValueString && v.malloced && v.string && v.sh == 0 && v.error == 0 && v.number == 0.0 &&
           v.c1.bits == 0 && v.c2.bits == 0;
}

bool plainError(const Value& v) {
    return v.type == kValueError && !v.malloced && !v.string && v.sh == 0 && v.number == 0.0 && v.c1.bits == 0 &&
           v.c2.bits == 0;
}

}  // namespace

CellPart& ACell::makePart() {
    Cells* store = myCells();
    CellPart* full = newPart();
    full->value.init();
    full->input.init(store);
    switch (kind()) {
    case kCompactNumber: {
        char text[32];
        writeShortestNumber(text, payload_.number);
        full->input.setString(text);
        full->value.setNumber(payload_.number);
        break;
    }
    case kCompactString:
        full->input.setString(payload_.string);
        full->value.type = kValueString;
        full->value.string = payload_.string;  // the value's own copy changes hands
        full->value.malloced = 1;
        break;
    case kCompactError:
        full->input.setString("");
        full->value.setError(payload_.error);
        break;
    case kCompactErrorNoText: full->value.setError(payload_.error); break;
    default: break;
    }
    payload_.number = 0.0;
    link_ = reinterpret_cast<std::uintptr_t>(full) | kLinkFull;
    return *full;
}

void ACell::placeInStore(Cells* cells) {
    if (isFull())
        fullPart()->input.myCells = cells;
    else
        link_ = reinterpret_cast<std::uintptr_t>(cells) | kind();
}

std::uintptr_t ACell::compactFormOf(const Value& v, const char* onlyText, bool noInput) {
    if (v.isEmpty() && noInput) return kCompactEmpty;
    // The text a compact number stands for is its shortest one.
    if (plainNumber(v) && onlyText) return isShortestNumberText(onlyText, v.number) ? kCompactNumber : kLinkFull;
    if (plainString(v) && onlyText) return std::strcmp(v.string, onlyText) == 0 ? kCompactString : kLinkFull;
    if (plainError(v) && v.error != 0) {
        if (onlyText && onlyText[0] == '\0') return kCompactError;
        if (noInput) return kCompactErrorNoText;
    }
    return kLinkFull;
}

ACell::Payload ACell::payloadOf(std::uintptr_t compact, const Value& v) {
    Payload payload{};
    if (compact == kCompactNumber) payload.number = v.number;
    if (compact == kCompactString) payload.string = v.string;
    if (compact == kCompactError || compact == kCompactErrorNoText) payload.error = v.error;
    return payload;
}

void ACell::settle() {
    if (!isFull()) return;
    CellPart& full = *fullPart();
    // Every compact form is of a cell without a program, so a formula, the
    // cell a recalculation settles, is told at once.
    if (full.display || full.input.rpnStack) return;
    const Input& in = full.input;
    const Value& v = full.value;
    const bool noInput = in.flags == 0 && !in.programRejected && !in.rpnStack && !in.theString;
    const std::uintptr_t compact = compactFormOf(v, onlyTheText(in) ? in.theString : nullptr, noInput);
    if (compact == kLinkFull) return;
    const Payload payload = payloadOf(compact, v);
    Cells* store = in.myCells;
    if (compact == kCompactString) full.value.malloced = 0;  // the payload keeps the text
    full.input.free();
    full.value.free();
    deletePart(&full);
    payload_ = payload;
    link_ = reinterpret_cast<std::uintptr_t>(store) | compact;
}

bool ACell::takeCompact(Cells* store, Value& value, std::uintptr_t compact) {
    if (isFull() || compact == kLinkFull) return false;
    // Only a text owns anything; the rest is overwritten below.
    if (kind() == kCompactString) dropContent(store);
    payload_ = payloadOf(compact, value);
    if (compact == kCompactString) {
        value.malloced = 0;
        value.string = nullptr;
    }
    link_ = reinterpret_cast<std::uintptr_t>(store) | compact;
    return true;
}

void ACell::dropContent(Cells* store) {
    if (isFull()) {
        CellPart* full = fullPart();
        if (full->display) zoneFree(myZone(), full->display);
        full->display = nullptr;
        full->input.free();
        full->value.free();
        deletePart(full);
    } else if (kind() == kCompactString && payload_.string) {
        zoneFree(myZone(), payload_.string);
    }
    payload_.number = 0.0;
    link_ = reinterpret_cast<std::uintptr_t>(store) | kCompactEmpty;
}

const Value ACell::value() const {
    Value view;
    if (isFull()) {
        view = fullPart()->value;
        view.malloced = 0;
        return view;
    }
    switch (kind()) {
    case kCompactNumber: view.setNumber(payload_.number); break;
    case kCompactString: view.setStringWithSame(payload_.string); break;
    case kCompactError:
    case kCompactErrorNoText: view.setError(payload_.error); break;
    default: break;
    }
    return view;
}

const char* ACell::compactText(char (&number)[32]) const {
    switch (kind()) {
    case kCompactNumber: writeShortestNumber(number, payload_.number); return number;
    case kCompactString: return payload_.string;
    case kCompactError: return "";
    default: return nullptr;
    }
}

const char* ACell::typedText() const {
    if (isFull()) return fullPart()->input.theString;
    char number[32];
    const char* text = compactText(number);
    return text == number ? ringCopy(text) : text;
}

const char* ACell::inputText() {
    if (isFull()) return fullPart()->input.getString();
    const char* text = typedText();
    return text ? text : "";
}

}  // namespace vorn
