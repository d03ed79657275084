#pragma once
// What a VornArchiver asks when it patches an index record: given the index
// record's body as read back from the file and the offset of the record it
// is to point at, return the new body. The new body replaces the old one in
// place, so it must be exactly as long. The default keeps the body as it is.

#include "platform/foundation/ByteBuffer.h"

#include <cstdint>

namespace vorn {

class VornArchiverDelegate {
public:
    virtual ~VornArchiverDelegate();

    virtual ByteBuffer updateIndexRecord(ByteBuffer record, std::uint64_t offset);
};

}  // namespace vorn
