// The program: the application object, the shipped settings under the
// user's own (kept in an INI file in the user's configuration folder), the
// application delegate, and the event loop. Every argument Qt leaves is a
// file to open, as the desktop passes the documents it asks to open.
#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/QSettingsDefaultsBackend.h"
#include "platform/kit/ResourceLocator.h"
#include "platform/kit/VornDefaults.h"

#include <QApplication>
#include <QIcon>

#include <memory>

using namespace vorn;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    QApplication::setOrganizationName(QStringLiteral("Vorn"));
    // Only Quit ends the program: the menu window may be the last one open
    // or not, as the user likes.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const auto icon = resourcePath("vorn.application.png"))
        QApplication::setWindowIcon(QIcon(QString::fromStdString(icon->string())));

    UserDefaults& defaults = UserDefaults::standard();
    registerVornDefaults(defaults);
    defaults.setBackend(std::make_shared<QSettingsDefaultsBackend>());

    int status = 0;
    {
        AppDelegate delegate(&defaults);
        delegate.launch(AppDelegate::filesOfArguments(QApplication::arguments()));
        status = QApplication::exec();
    }
    defaults.synchronize();
    return status;
}
