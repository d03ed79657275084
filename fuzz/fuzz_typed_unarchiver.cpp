// Arbitrary bytes as a Value record and as a typed stream of any shape. Only
// ArchiveError may come out; a crash, a leak or a read past the bytes is a
// finding.

#include "formula/Value.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vorn;

namespace {

void decodeStream(const std::uint8_t* data, std::size_t size, int depth) {
    TypedUnarchiver u(data, size);
    while (!u.atEnd()) {
        switch (u.peekType()) {
        case 'i': u.decodeInt(); break;
        case 'I': u.decodeUInt(); break;
        case 'S': u.decodeUShort(); break;
        case 'c': u.decodeChar(); break;
        case 'f': u.decodeFloat(); break;
        case 'd': u.decodeDouble(); break;
        case '@': {
            const ByteBuffer inner = u.decodeData();
            // A data object is often a nested record, and always some text.
            if (depth < 4) {
                try {
                    decodeStream(inner.data(), inner.size(), depth + 1);
                } catch (const ArchiveError&) {
                }
            }
            for (std::uint32_t encoding : {1u, 2u, 4u, 5u, 10u}) {
                try {
                    textFromEncodedBytes(encoding, inner.data(), inner.size());
                } catch (const ArchiveError&) {
                }
            }
            break;
        }
        default:
            std::abort();  // the structure check let an unknown code through
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value value;
    try {
        value.readValueRecord(ByteBuffer(data, data + size));
        if (value.type < kValueNumber || value.type > kValueDate) std::abort();
        const ByteBuffer again = value.writeValueRecord();
        Value reread;
        reread.readValueRecord(again);  // what was read must write and read back
        if (reread.writeValueRecord() != again) std::abort();
        reread.free();
    } catch (const ArchiveError&) {
        if (!value.isEmpty()) std::abort();
    }
    value.free();

    try {
        decodeStream(data, size, 0);
    } catch (const ArchiveError&) {
    }
    return 0;
}
