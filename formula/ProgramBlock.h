#pragma once
// An owned compiled program: a zero-filled block from the default zone,
// freed with zoneFree. Whoever holds the ProgramBlock owns the bytes; an
// Input that adopts one takes the pointer with release() and frees it itself.

#include "platform/foundation/Zone.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorn {

struct ProgramBlockDeleter {
    void operator()(std::uint8_t* block) const noexcept { zoneFree(defaultZone(), block); }
};

using ProgramBlock = std::unique_ptr<std::uint8_t[], ProgramBlockDeleter>;

inline ProgramBlock allocateProgramBlock(std::size_t size) {
    return ProgramBlock(static_cast<std::uint8_t*>(zoneCalloc(defaultZone(), size ? size : 1, 1)));
}

}  // namespace vorn
