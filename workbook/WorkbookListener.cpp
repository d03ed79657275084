#include "workbook/WorkbookListener.h"

WorkbookListener::~WorkbookListener() = default;
void WorkbookListener::sheetRenamed(int, const std::string&) {}
