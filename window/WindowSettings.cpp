#include "window/WindowSettings.h"

namespace vorn {

int hasTopButtonBar = 1;

}  // namespace vorn
