// The Trace Macros switch of the application delegate.
#include "app/AppDelegate.h"

#include "app/MainMenu.h"
#include "macro/MacroTrace.h"

#include <QAction>

namespace vorn {

void AppDelegate::traceMacros() {
    setMacroTracing(!macroTracing());
    if (QAction* item = menu_ ? menu_->itemFor("traceMacros:") : nullptr) item->setChecked(macroTracing());
}

}  // namespace vorn
