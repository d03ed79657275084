// The undoable data tool commands of a document window: each names its
// query, extract or scenario by the sender's "argument" (a command button
// of an inspector); without one nothing runs.
#include "window/WorkbookWindow.h"

#include "datatools/DataToolCommands.h"
#include "support/CommandRoutes.h"
#include "workbook/WorkbookMgr.h"

#include <QObject>
#include <QVariant>

namespace vorn {

bool WorkbookWindow::performDataToolCommand(const std::string& name, QObject* sender) {
    if (name != "query:" && name != "extract:" && name != "runScenario:") return false;
    const std::string argument = commandArgumentOf(sender).value_or(
        sender ? sender->property("argument").toString().toStdString() : std::string());
    if (argument.empty()) return true;
    if (name == "query:") mgr_->query(argument);
    else if (name == "extract:") extract(*mgr_, argument);
    else doScenario(*mgr_, argument);
    return true;
}

}  // namespace vorn
