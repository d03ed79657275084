#include "workbook/WorkbookTables.h"

namespace vorn {

ReportFormat::~ReportFormat() = default;
ScriptRegistry::~ScriptRegistry() = default;

}  // namespace vorn
