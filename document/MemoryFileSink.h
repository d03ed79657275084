#pragma once
// Archive bytes written into memory as if into a file: a document kept
// whole in memory, or a test's or fuzzer's saved file. Finishing does
// nothing; the bytes are the caller's all along.

#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/FileSink.h"

namespace vorn {

class MemoryFileSink : public FileSink {
public:
    explicit MemoryFileSink(ByteBuffer& bytes) : bytes_(bytes) {}

    void write(std::uint64_t offset, const std::uint8_t* bytes, std::size_t size) override;
    void read(std::uint64_t offset, std::uint8_t* out, std::size_t size) override;
    void finish() override {}

private:
    ByteBuffer& bytes_;
};

}  // namespace vorn
