#pragma once
// The workbook's table of extracts by name (datatools/VExtract.h), kept in
// WorkbookTables::extracts and saved with the workbook. Binding an extract
// to the window's current sheet before it is read or run makes texts
// without a sheet name refer to the sheet shown at that moment.

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

class Cells;
class VExtract;
class WorkbookMgr;

// Changes the extract of that name, or adds one.
void addExtractNamed(WorkbookMgr& book, const std::string& name, const std::string& data, const std::string& crit,
                     const std::string& dest, int type);
// Renaming and changing are one operation.
void updateExtractNamed(WorkbookMgr& book, const std::string& oldName, const std::string& newName,
                        const std::string& data, const std::string& crit, const std::string& dest, int type);
void deleteExtract(WorkbookMgr& book, const std::string& name);
VExtract* findExtract(WorkbookMgr& book, const std::string& name);
// The three texts (cleared first) and the type (0 given as 1) of the
// extract; false, with the type untouched, when there is none.
bool findExtractNamed(WorkbookMgr& book, const std::string& name, std::optional<std::string>& data,
                      std::optional<std::string>& crit, std::optional<std::string>& dest, int& type);
int numberOfExtracts(WorkbookMgr& book);
// Null past the end.
const std::string* getExtractNumber(WorkbookMgr& book, int index);
// Runs the extract on the current sheet's store; a name not in the table
// does nothing.
void doExtract(WorkbookMgr& book, const std::string& name);

}  // namespace vorn
