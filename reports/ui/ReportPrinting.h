#pragma once
// File > Print...: the print dialog with its Reports tab (the report
// chooser) and its File Format tab, and printing the chosen report or the
// sheet to a printer, a PDF or a PostScript file. Preview shows the pages
// in a preview dialog. Both dialogs run through replaceable runners, as
// alerts do, so tests print without a modal run.
//
// A sheet print always shows the print dialog; a preview never does; the
// prints of a named report and a macro's prints show it the first time a
// view prints so, and later ones of that view go where that print went,
// until clearPrint.

#include "engine/CellAddress.h"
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
// The pages of the named report (empty or unknown: of what printSheetView
// prints, without titles) in a preview.
bool previewReport(SheetView& view, const std::string& reportName, QWidget* parent);
// A print of the named report; the print dialog, without the chooser, only
// the first time (see above).
bool printReportNamed(SheetView& view, const std::string& reportName, QWidget* parent);
// A macro's print of first..last with the frozen-pane titles, the dialog
// as for a named report.
bool printRangeForMacro(SheetView& view, CellAddress first, CellAddress last, PrintTitle frozenTop,
                        PrintTitle frozenSide, QWidget* parent);
// The next named-report or macro print of the view shows the dialog again.
void clearPrint(SheetView& view);

}  // namespace vorn
