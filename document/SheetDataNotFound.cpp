/*
 * Defines the error a load raises when no sheet record comes next.
 */
#include "document/SheetRecords.h"

SheetDataNotFound::SheetDataNotFound() : ArchiveError(kSheetDataNotFound) {}

SheetDataNotFound::~SheetDataNotFound() = default;
