#include "window/WindowSettings.h"

int hasTopButtonBar = 1;
