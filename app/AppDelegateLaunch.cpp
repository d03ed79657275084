// What the program readies before its first event: the zones, the shared
// resource manager, the byte order of files, the drawing objects over the
// installed fonts, the settings globals and the display formats every new
// workbook starts with; then it takes its place as the windows' host and the
// engine's application services. Launch ends by opening the files the
// program was given.
#include "app/AppDelegate.h"

#include "app/AppSettings.h"
#include "app/LayerServices.h"
#include "app/WindowAlertManager.h"
#include "support/ResourceManager.h"
#include "document/ArchiveHead.h"
#include "engine/DateSettings.h"
#include "engine/NextManager.h"
#include "engine/NumberSettings.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Zone.h"
#include "panels/NextNib.h"
#include "platform/kit/AlertPanel.h"
#include "platform/kit/ResourceLocator.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"
#include "workbook/WorkbookAlerts.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace vorn {

namespace {

// Slots of the built-in display formats that carry the user's patterns.
constexpr int kDateSlot = 15;
constexpr int kTimeSlot = 20;
constexpr int kCurrencySlot = 31;

QtFontProvider& programFonts() {
    // Font handles outlive every window and every drawing object.
    static auto* fonts = new QtFontProvider;
    return *fonts;
}

// The step panels of smart fill, made once for the whole program.
NextNib& stepPanels() {
    static auto* panels = new NextNib;
    return *panels;
}

}  // namespace

void AppDelegate::launch(const std::vector<std::string>& files) {
    applicationWillFinishLaunching();
    applicationDidFinishLaunching();
    menuWindow_->show();
    menuWindow_->raise();
    menuWindow_->activateWindow();
    if (!files.empty()) openFiles(files);
}

std::vector<std::string> AppDelegate::filesOfArguments(const QStringList& arguments) {
    std::vector<std::string> files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].isEmpty()) continue;
        // Absolute, as the Open panel answers, so that the window's path does
        // not hang on the folder the program was started in.
        std::error_code error;
        const std::filesystem::path path(arguments[i].toStdString());
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        files.push_back((error ? path : absolute.lexically_normal()).string());
    }
    return files;
}

void AppDelegate::applicationWillFinishLaunching() {
    uniqueZone_ = defaultZone();
    updateZone_ = defaultZone();
    toolZone_ = nullptr;
    // Before any workbook is read: graphs are loaded with their renderers,
    // the macros, reports and data tools own their records.
    installLayers();
    // Made now, so that the first window already finds its icons and the
    // display formats come from the program's resources.
    (void)ResourceManager::shared().getHelp(0);
}

void AppDelegate::applicationDidFinishLaunching() {
    fileEndian = myEndian;
    openSheets_.clear();

    FontProvider::setCurrent(&programFonts());
    createDrawingObjects();
    menu_->setHasFrontWorkbook(topManager_ != nullptr);

    readSettingsGlobals(*defaults_);
    ResourceManager& resources = ResourceManager::shared();
    resources.replaceFormat(kCurrencySlot, currencyFormatString);
    resources.replaceFormat(kTimeSlot, timeFormatString);
    resources.replaceFormat(kDateSlot, dateFormatString);

    setWorkbookAlertHandler([](const std::string& title, const std::string& message, const std::string& defaultButton,
                               const std::string& alternateButton, const std::string& otherButton) {
        return runAlert(title, message, defaultButton, alternateButton, otherButton);
    });
    setAlertManager(&windowAlertManager());
    Environment::shared().setBeepHandler([] { QApplication::beep(); });
    // The series generator; a missing table leaves it without named series.
    initNext(resourcePath("Next.strings").value_or(std::filesystem::path("Next.strings")));
    NextManager::setStepProvider(&stepPanels());
    // Copy and Paste reach other programs through the system clipboard.
    static ClipboardPasteboard systemClipboard;
    Pasteboard::setGeneral(&systemClipboard);
    setWorkbookWindowHost(this);
    ApplicationServices::setCurrent(this);
    installPanelRoutes();
    launched_ = true;
}

}  // namespace vorn
