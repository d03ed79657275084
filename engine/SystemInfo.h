#pragma once

namespace vorn {

// The login name and the beep as the engine asks for them.

// The login name as zero-terminated text; it stays valid until the next call
// on the same thread.
const char* userName();

void doBeep();

}  // namespace vorn
