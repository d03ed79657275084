#pragma once
// Joins the extracts and scenarios to the layers below them, once at
// start-up before any workbook is read: they own the entries of the
// workbook's extract and scenario tables, and the macro command SCENARIO(
// runs a scenario of the workbook the macro runs in.

namespace vorn {

void installDataTools();

}  // namespace vorn
