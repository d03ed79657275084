/*
 * Connects the script stop watch and the sheet drop reader at start-up, and sets both hooks to
 * null at the end.
 */
#include "window/WindowServices.h"

#include "view/SheetView.h"
#include "window/ScriptStopWatch.h"
#include "window/SheetDrops.h"
#include "workbook/ScriptHooks.h"

namespace vorn {

void installWindow() {
    installScriptStopWatch();
    installSheetDrops();
}

void uninstallWindow() {
    setScriptStopPoller(nullptr);
    setSheetDropRoutine(nullptr);
}

}  // namespace vorn
