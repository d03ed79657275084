#pragma once
// The workbook's table of named queries (WorkbookTables::queries): each
// entry's wrapper holds its own copy of the query, freed with the entry.
// Every change marks the workbook changed. The order by index is the
// table's key order. The table's entries travel in the workbook file as
// query records inside the query table record, read and written through
// the owner registerQueryRecords installs.

#include "datatools/AQuery.h"

#include <string>

namespace vorn {

class WorkbookDocument;

// A copy of the query under its name, replacing a query of that name.
void addQuery(WorkbookDocument& book, const AQuery* query);
void deleteQuery(WorkbookDocument& book, const std::string& name);
// Replaces the entry of that name by the query (which may carry another
// name); adds it when the name is absent.
void updateQuery(WorkbookDocument& book, const std::string& name, const AQuery* query);
AQuery* findQuery(const WorkbookDocument& book, const std::string& name);
int numQueries(const WorkbookDocument& book);
int findQueryNum(const WorkbookDocument& book, const std::string& name);
// Empty for an index out of range.
std::string nameOfQuery(const WorkbookDocument& book, int index);

// Takes over the entries of the workbook's query table record.
void registerQueryRecords();

}  // namespace vorn
