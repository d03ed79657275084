#include "workbook/UndoMenuTitles.h"

UndoMenuTitles::~UndoMenuTitles() = default;
