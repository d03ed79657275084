#pragma once
// The texts and compiled programs of inputs, shared between the cells that
// hold the same one. A sheet filled with one formula would otherwise hold a
// million equal copies of its text and program, each a heap block of its own.
//
// A block has holders, not an owner: the first holder is implied and every
// further one is counted in a side table, so a block held once costs nothing
// more than before. A freshly made text or program is looked up among the
// recently made ones (a table of weak entries, bounded in size); an equal one
// found is held again and the fresh copy freed. Copying an input holds its
// blocks again instead of copying them. Whoever is about to change a
// program's bytes in place asks for a block of its own first (copy on
// write), so a change never reaches another holder; the run of a formula
// writes only the cache words of its address operands, which equality and
// the look-up ignore, as the stored record does.
//
// The tables serve the thread the stores live on, as the cell pool does.

#include <cstddef>
#include <cstdint>

namespace vorn::inputsharing {

// Where a block was offered to later look-ups (0: nowhere). Its holders keep
// it, so that the last one takes the offer back without looking for it.
inline constexpr std::size_t kProgramSlots = 4095;
inline constexpr std::size_t kTextSlots = 255;

// The block to hold for a program fresh from the compiler or a record (now
// the caller's to hand over): an equal held program, the fresh one freed,
// or the fresh one itself. ticket receives where it is offered.
std::uint8_t* internProgram(std::uint8_t* fresh, std::size_t length, std::uint16_t& ticket);
// One more holder of a held program.
void holdProgram(const std::uint8_t* program);
// One holder fewer: the last one frees the block.
void releaseProgram(std::uint8_t* program, std::uint16_t ticket);
// A block the caller alone holds, with the same bytes: the program itself
// when no one else holds it, else a private copy (offered nowhere), the
// shared one released. A look-up compares bytes, so a block changed in
// place by its only holder is never taken for what it was.
std::uint8_t* ownProgram(std::uint8_t* program, std::size_t length);
// Whether another holder shares the program.
bool programHeldByOthers(const std::uint8_t* program);

// The same for texts (zero-terminated blocks from copyOfString), which are
// never changed in place.
char* internText(char* fresh, std::uint8_t& ticket);
void holdText(const char* text);
void releaseText(char* text, std::uint8_t ticket);

}  // namespace vorn::inputsharing
