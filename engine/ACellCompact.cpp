// The two forms of a cell's content: making the full form when something
// needs it, and going back to the compact form when the content is one of
// the common constants again.

#include "engine/ACell.h"

#include <charconv>
#include <cstring>
#include <new>
#include <string>

namespace vorn {

namespace {

// The text a compact number stands for: its shortest form, which reads
// back to the same number.
std::size_t writeShortest(char (&buffer)[32], double x) {
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer - 1, x);
    *end.ptr = '\0';
    return static_cast<std::size_t>(end.ptr - buffer);
}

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

// One part kept back from the last cell made compact, so that entering
// number after number does not allocate and free a part for each.
thread_local CellPart* sparePart = nullptr;

struct SpareRelease {
    ~SpareRelease() { ::operator delete(sparePart); }
};
thread_local SpareRelease spareRelease;

CellPart* newPart() {
    (void)spareRelease;
    void* memory = sparePart ? sparePart : ::operator new(sizeof(CellPart));
    sparePart = nullptr;
    return new (memory) CellPart;
}

void deletePart(CellPart* full) {
    full->~CellPart();
    if (!sparePart)
        sparePart = full;
    else
        ::operator delete(full);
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
        writeShortest(text, payload_.number);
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

void ACell::settle() {
    if (!isFull()) return;
    CellPart& full = *fullPart();
    if (full.display) return;
    const Input& in = full.input;
    const Value& v = full.value;
    std::uintptr_t compact = kLinkFull;
    Payload payload{};
    if (v.isEmpty() && in.flags == 0 && !in.programRejected && !in.rpnStack && !in.theString) {
        compact = kCompactEmpty;
    } else if (plainNumber(v) && onlyTheText(in)) {
        char text[32];
        const std::size_t length = writeShortest(text, v.number);
        if (std::strlen(in.theString) != length || std::memcmp(in.theString, text, length) != 0) return;
        compact = kCompactNumber;
        payload.number = v.number;
    } else if (plainString(v) && onlyTheText(in) && std::strcmp(v.string, in.theString) == 0) {
        compact = kCompactString;
        payload.string = v.string;
    } else if (plainError(v) && v.error != 0) {
        if (onlyTheText(in) && in.theString[0] == '\0')
            compact = kCompactError;
        else if (in.flags == 0 && !in.programRejected && !in.rpnStack && !in.theString)
            compact = kCompactErrorNoText;
        else
            return;
        payload.error = v.error;
    } else {
        return;
    }
    Cells* store = in.myCells;
    if (compact == kCompactString) full.value.malloced = 0;  // the payload keeps the text
    full.input.free();
    full.value.free();
    deletePart(&full);
    payload_ = payload;
    link_ = reinterpret_cast<std::uintptr_t>(store) | compact;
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

const char* ACell::typedText() const {
    if (isFull()) return fullPart()->input.theString;
    switch (kind()) {
    case kCompactNumber: {
        char text[32];
        writeShortest(text, payload_.number);
        return ringCopy(text);
    }
    case kCompactString: return payload_.string;
    case kCompactError: return "";
    default: return nullptr;
    }
}

const char* ACell::inputText() {
    if (isFull()) return fullPart()->input.getString();
    const char* text = typedText();
    return text ? text : "";
}

}  // namespace vorn
