#pragma once
// Small readers of what the archive wrote, beside the shared scratch folder.

#include "platform/foundation/ByteBuffer.h"
#include "tests/common/ScratchFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorn {

ByteBuffer bytesOf(const std::string& text);

// A header word as this host stores it.
std::uint32_t hostWord(const ByteBuffer& bytes, std::size_t offset);

}  // namespace vorn
