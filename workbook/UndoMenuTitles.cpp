/*
 * Defines the menu interface's virtual destructor once, outside its header.
 */
#include "workbook/UndoMenuTitles.h"

namespace vorn {

UndoMenuTitles::~UndoMenuTitles() = default;

}  // namespace vorn
