/*
 * Holds the one pointer through which callers reach the user, and a built-in binding that answers
 * when no manager is installed. The base class methods are that binding: they ignore their
 * arguments, show nothing and return fixed or empty values, so a derived manager can override just
 * the ones it needs. The choice between the two is made at each alertManager() call, so a
 * reference kept from earlier does not follow a later setAlertManager.
 */
#include "macro/AlertManager.h"

namespace vorn {

namespace {

// The fixed answers of the built-in binding.
constexpr int kDefaultAlertAnswer = 70;
constexpr int kDefaultMenuAnswer = 5;

AlertManager* installed = nullptr;

}  // namespace

AlertManager::~AlertManager() = default;

void AlertManager::setLoadPanelMessage(const char*, const char*) {}
void AlertManager::setLoadPanelError(const char*, const char*) {}
void AlertManager::addLoadPanelError(const char*) {}
void AlertManager::initDebug() {}
void AlertManager::clearDebug(int) {}
void AlertManager::setDebugString(const char*) {}
int AlertManager::setDebugString(const char*, CellAddress, const char*) { return 0; }
// AScript::run takes 0 as a wish to stop, so under this binding a traced run fails with kErrBreak
// at its first traced statement.
int AlertManager::debugContinue() { return 0; }
void AlertManager::freeDebug() {}
void AlertManager::setMacroTraceKey(char) {}
void AlertManager::addMacroTraceText(const char*) {}
void AlertManager::addMacroErrorText(const char*) {}
void AlertManager::setMacroCommandText(const char*) {}
void AlertManager::setMacroInputText(const char*) {}
void AlertManager::setMacroPanelCell(CellAddress) {}
void AlertManager::setMacroAddressAndLine(CellAddress, const char*) {}
void AlertManager::setMacroPanelShow(int) {}
void AlertManager::setMacroStatusText(const char*) {}
void AlertManager::setMacroPanelInputModeText(const char*) {}
void AlertManager::doMacroInput(const char*, std::string&) {}
void AlertManager::closeMacroPanel(int) {}
int AlertManager::doMacroStep(Cells*) { return 0; }
int AlertManager::runMenuItemWith(const std::vector<std::string>&, const std::vector<std::string>&, int) {
    return kDefaultMenuAnswer;
}
void AlertManager::macroError(Cells*, const char*, int, const char*) {}
std::string AlertManager::getStatusString(const char*) { return {}; }
void AlertManager::setErrorMessage(const char*, CellAddress, const char*) {}
void AlertManager::setErrorString(const char*) {}
int AlertManager::runAlert(const char*, const char*, const char*, const char*, const char*) {
    return kDefaultAlertAnswer;
}
std::string AlertManager::addInNext(const char*) { return {}; }

AlertManager& alertManager() {
    // Made on the first call and kept until the program ends.
    static AlertManager builtIn;
    return installed ? *installed : builtIn;
}

// Takes no ownership: a manager has to be replaced here before it is destroyed.
void setAlertManager(AlertManager* manager) { installed = manager; }

}  // namespace vorn
