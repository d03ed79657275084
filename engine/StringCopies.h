#pragma once

namespace vorn {

// Copies of zero-terminated text in allocation zones, freed with zoneFree.
// The blocks are zeroed and a few bytes longer than the text, which callers
// that append a character or two in place rely on.

struct Zone;

// A copy in the zone (null: the default zone) in a block of length + 5 bytes;
// null for a null text.
char* copyOfString(Zone* zone, const char* text);

// The first n bytes of the text (fewer when it is shorter) in a block of
// n + 5 bytes in the default zone. A UTF-8 character that would be cut at
// byte n is left out whole. Null for a null text; n below 0 counts as 0.
char* copyOfStringN(const char* text, int n);

}  // namespace vorn
