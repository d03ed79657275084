/*
 * Lends bytes by reading them into a new block, which the returned keep pointer then owns.
 */
#include "document/FileSource.h"

namespace vorn {

FileSource::~FileSource() = default;

LentBytes FileSource::lend(std::uint64_t offset, std::size_t size) {
    auto block = std::make_shared<ByteBuffer>(size);
    read(offset, block->data(), size);
    const ByteView bytes(block->data(), size);
    return {bytes, std::move(block)};
}

}  // namespace vorn
