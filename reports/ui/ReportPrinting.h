#pragma once
// File > Print...: the print dialog with its Reports tab (the report
// chooser), and printing the chosen report or the sheet to a printer, a PDF
// or, for a file name ending ".ps", a PostScript file. Preview shows the
// pages in a preview dialog. Both dialogs run through replaceable runners,
// as alerts do, so tests print without a modal run.

#include "reports/PageTable.h"

#include <functional>
#include <string>

class QListWidget;
class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

namespace vorn {

class SheetView;
class WorkbookMgr;

// The chooser: an entry for the sheet ("/" alone) and one per report, by
// name; a double click accepts the dialog it sits in.
QListWidget* makeReportChooser(WorkbookMgr& mgr, QWidget* parent);
// The chooser's pick as the print commands take it: "/" and the name, or
// "/" for the sheet.
std::string chosenReport(const QListWidget& chooser);

// Answers QDialog::Accepted or Rejected.
using PrintDialogRunner = std::function<int(QPrintDialog& dialog)>;
using PreviewDialogRunner = std::function<int(QPrintPreviewDialog& dialog)>;
// Installs a runner (empty for the modal run); returns the one replaced.
PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner);
PreviewDialogRunner setPreviewDialogRunner(PreviewDialogRunner runner);

// The print command of a window's sheet view: the selection when it spans
// more than one cell, else the visible part, with the frozen panes as title
// strips. Returns true when something was printed.
bool printSheetView(SheetView& view, PrintTitle frozenTop, PrintTitle frozenSide, QWidget* parent);
// The same with the range ul..lr (both none: the command's own choice)
// and the dialog's chooser set to the named report (empty: the sheet), for
// a macro that asks to print.
bool printSheetViewWith(SheetView& view, const std::string& report, CellAddress ul, CellAddress lr,
                        PrintTitle frozenTop, PrintTitle frozenSide, QWidget* parent);
// A preview (reportName set) or a print of a named report without the
// dialog's chooser; an empty or unknown name prints the sheet.
bool previewReport(SheetView& view, const std::string& reportName, QWidget* parent);
// The print dialog without the chooser, then a print of the named report.
bool printReportNamed(SheetView& view, const std::string& reportName, QWidget* parent);

}  // namespace vorn
