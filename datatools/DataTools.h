#pragma once
// Joins the data tools to the layers below them, once at start-up before
// any workbook is read: queries, extracts and scenarios own the entries of
// the workbook's tables, the query command runs through the workbook, and
// the macro command SCENARIO( runs a scenario of the workbook the macro runs
// in.

namespace vorn {

void installDatatools();
// Takes back what installDatatools put in place.
void uninstallDatatools();

}  // namespace vorn
