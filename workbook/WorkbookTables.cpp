#include "workbook/WorkbookTables.h"

ReportFormat::~ReportFormat() = default;
ScriptRegistry::~ScriptRegistry() = default;
