#pragma once
// The workbook controller's print group, as free functions of the reports
// taking the controller first (WorkbookMgrDoesPrint.cpp: the report table;
// WorkbookMgrPageBreaks.cpp: setting and clearing page breaks with undo).
//
// The report table holds the workbook's report formats in ascending order of
// name (plain byte comparison, so upper case sorts first); names are unique
// and adding a name already there replaces that entry in place. The room
// grows by 16 whenever an append finds it full.

#include "engine/CellAddress.h"

#include <string>

namespace vorn {

class ReportFormat;
class WorkbookDocument;
class WorkbookMgr;

int numReports(const WorkbookDocument& book);
// Room for report formats before the table next grows.
int reportRoom(const WorkbookDocument& book);
// Empty outside the table.
std::string getReportNumber(const WorkbookDocument& book, int index);
ReportFormat* findReport(const WorkbookDocument& book, const std::string& name);
// The table takes rf's contents; rf is set up again empty.
void addReport(WorkbookMgr& mgr, ReportFormat& rf);
void updateReport(WorkbookMgr& mgr, const std::string& oldName, ReportFormat& rf);
void deleteReport(WorkbookMgr& mgr, const std::string& name);
void sortReports(WorkbookDocument& book);
// The new name ("CopyOf" before the name, as often as it takes to be new),
// or empty when no report has the name.
std::string duplicateReport(WorkbookMgr& mgr, const std::string& name);

// Joins the report formats to the workbook below them: they own the report
// table's entries in the workbook file. uninstallReports takes that back.
void installReports();
void uninstallReports();

// Sets a page break at the lower-right cell of the selection (rows when
// rows is not 0, else columns), or clears the breaks of its rows or columns;
// undo puts back exactly the breaks that were there before.
void setBreaks(WorkbookMgr& mgr, int rows);
void clearBreaks(WorkbookMgr& mgr, int rows);

}  // namespace vorn
