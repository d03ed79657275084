/*
 * Defines the virtual destructors of two workbook table classes.
 */
#include "workbook/WorkbookTables.h"

namespace vorn {

ReportTableEntry::~ReportTableEntry() = default;
ScriptRegistry::~ScriptRegistry() = default;

}  // namespace vorn
