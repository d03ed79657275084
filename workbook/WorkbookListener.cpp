#include "workbook/WorkbookListener.h"

namespace vorn {

WorkbookListener::~WorkbookListener() = default;
void WorkbookListener::sheetRenamed(int, const std::string&) {}

}  // namespace vorn
