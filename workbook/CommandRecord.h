#pragma once
// A command button's record in the workbook file (record 5, one for each of
// the window's two buttons): the button's frame, its command type word and,
// for a button that holds a command, the command's name and its string
// argument. A command travels by name only, so a file can make a button
// send nothing but a command of the fixed command table; which names are in
// it is the button's to check when it is clicked, and a record keeps any
// name as read, so it is written back unchanged.

#include "platform/foundation/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// The command type word: bits 0-15 the command id, then the flags below.
inline constexpr std::uint32_t kCommandIdMask = 0x0000FFFFu;
inline constexpr std::uint32_t kVariableTargetBit = 0x01000000u;  // sent to the front workbook
inline constexpr std::uint32_t kCommandArgumentBit = 0x04000000u;  // carries a string argument
inline constexpr std::uint32_t kBlankCommandBit = 0x08000000u;     // empties what it is dropped on
inline constexpr std::uint32_t kCommandTypeBits =
    kCommandIdMask | kVariableTargetBit | kCommandArgumentBit | kBlankCommandBit;

// The word with every bit outside the known ones cleared.
constexpr std::uint32_t cleanCommandType(std::uint32_t type) { return type & kCommandTypeBits; }

// The longest command name a record or a drag may carry; a longer one is
// kept but can name no command.
inline constexpr std::size_t kMaxCommandNameLength = 64;

struct CommandRecord {
    // Origin x, origin y, width, height, as stored.
    std::array<float, 4> frame{};
    std::uint32_t type = 0;
    // Only when type is not 0.
    std::string action;
    // Only with kCommandArgumentBit.
    std::optional<std::string> argument;

    bool operator==(const CommandRecord&) const = default;
};

// Whether a stored frame can place a button: finite, not negative and not
// past any screen.
bool commandFrameIsUsable(const std::array<float, 4>& frame);

ByteBuffer writeCommandRecord(const CommandRecord& record);
// Raises ArchiveError for a record that is not a whole typed stream of the
// values above in order: a wrong type code, a short body, a frame value that
// is not finite, an argument that
// is not ASCII or UTF-8 text, an argument without its bit, or values after
// the last. Type-word bits outside the known ones are cleared.
CommandRecord readCommandRecord(const ByteBuffer& body);

// An encoded string that must be ASCII or UTF-8 (an argument of a record or
// a drag); raises ArchiveError otherwise.
class TypedUnarchiver;
std::string decodeCommandText(TypedUnarchiver& in, const char* what);

}  // namespace vorn
