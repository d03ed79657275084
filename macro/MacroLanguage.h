#pragma once
// Joins the macro language to the layers below it, once at start-up before
// any workbook is read: its opcodes go into the interpreter's table, its
// registry owns the scripts record of the workbook file, and the sheets'
// bridges start its macros.

namespace vorn {

void installMacro();
// Takes back the record and the bridges' hooks; the opcodes stay in the
// table, where a cell's formula never reaches them.
void uninstallMacro();

}  // namespace vorn
