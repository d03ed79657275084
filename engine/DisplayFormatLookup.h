#pragma once

namespace vorn {

// The display format of a code for a store: from its workbook's table
// through the engine bridge, or from the built-in table when the sheet
// belongs to no workbook. Null for a code the table does not have.

class Cells;
class DisplayFormatter;

const DisplayFormatter* displayFormatterFor(const Cells* store, int code);
const char* displayFormatNameFor(const Cells* store, int code);
const char* displayFormatPatternFor(const Cells* store, int code);

}  // namespace vorn
