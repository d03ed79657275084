#include "workbook/WorkbookListener.h"

WorkbookListener::~WorkbookListener() = default;
