/*
 * Defines a changeable program-wide int that starts as 1.
 */
#include "workbook/window/WindowSettings.h"

int hasTopButtonBar = 1;
