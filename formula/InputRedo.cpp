#include "formula/Input.h"

namespace vorn {

// Rebuilding the text from the program's reference operands belongs with
// reference upkeep, which has not landed yet. Until it does, the text and
// the program are left as they are, the mark stays, and the program keeps
// driving evaluation.
int Input::redoInput() { return hasProgram() ? 1 : 0; }

}  // namespace vorn
