/*
 * Answers a macro's requests for input, menus, alerts and tracing by passing them to the dialogs
 * and the shared trace panel. The manager holds no state of its own, and C strings become
 * std::string on the way.
 */
#include "macro/ui/PanelAlertManager.h"

#include "macro/ui/DebugPanel.h"
#include "macro/ui/MacroMenuDialog.h"
#include "macro/ui/MacroPromptDialog.h"
#include "platform/kit/AlertPanel.h"

namespace vorn {

namespace {

// Building a std::string from a null pointer is undefined, so null becomes empty text first.
std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void PanelAlertManager::doMacroInput(const char* prompt, std::string& answer) {
    answer = MacroPromptDialog::ask(orEmpty(prompt));
}

int PanelAlertManager::runMenuItemWith(const std::vector<std::string>& items,
                                       const std::vector<std::string>& descriptions, int count) {
    // count must lie in 1 to items.size(): 4 with 3 items gives -1 and no dialog, which also keeps
    // the range below inside the vector.
    if (count <= 0 || static_cast<std::size_t>(count) > items.size()) return -1;
    const std::vector<std::string> shown(items.begin(), items.begin() + count);
    return MacroMenuDialog::ask(shown, descriptions);
}

int PanelAlertManager::runAlert(const char* title, const char* message, const char* button1, const char* button2,
                                const char* button3) {
    // The qualifier reaches the free function; the bare name would find this member instead.
    return vorn::runAlert(orEmpty(title), orEmpty(message), orEmpty(button1), orEmpty(button2), orEmpty(button3));
}

void PanelAlertManager::initDebug() { DebugPanel::initDebugShared(); }

void PanelAlertManager::clearDebug(int from) { DebugPanel::clearFromShared(from); }

int PanelAlertManager::setDebugString(const char* message, CellAddress at, const char*) {
    DebugPanel::setDebugShared(orEmpty(message), at);
    return 1;
}

int PanelAlertManager::debugContinue() { return DebugPanel::dcontinueShared(); }

void PanelAlertManager::freeDebug() { DebugPanel::freeDebugShared(); }

void installMacroUi() {
    // setAlertManager takes a pointer, so the object is static and outlives this call.
    static PanelAlertManager manager;
    setAlertManager(&manager);
}

void uninstallMacroUi() { setAlertManager(nullptr); }

}  // namespace vorn
