#pragma once
// Archive bytes already in memory read as if they were a file: a document
// received from elsewhere, or a test's hand-made file.

#include "document/FileSource.h"
#include "platform/foundation/ByteBuffer.h"

namespace vorn {

class MemoryFileSource : public FileSource {
public:
    explicit MemoryFileSource(ByteBuffer bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t size() const override { return bytes_.size(); }
    void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) override;
    void readAside(std::uint64_t offset, std::uint8_t* out, std::size_t size) const override;

private:
    ByteBuffer bytes_;
};

}  // namespace vorn
