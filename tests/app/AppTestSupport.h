#pragma once
// A launched application delegate over a settings file of its own in a
// temporary folder, with every alert answered by a test responder and the
// file panels replaced. The settings globals that launch sets are put back
// as the test found them.

#include "app/AppDelegate.h"
#include "app/AppSettingsSnapshot.h"
#include "platform/kit/TestAlertResponder.h"
#include "tests/common/SettingsGlobalsGuard.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QAction;

namespace vorn {

class WorkbookWindow;

class AppFixture : public SettingsGlobalsTest<AppSettingsSnapshot> {
protected:
    AppFixture();
    ~AppFixture() override;

    // The program's settings as a new run finds them: the shipped table
    // under what the settings file holds.
    void startSettings();
    // A new delegate, launched, in place of the one there is.
    void relaunch();
    // Runs what is pending, deferred deletions included.
    static void settle();

    std::string pathIn(const std::string& name) const;
    WorkbookWindow* newWorkbook();
    // Triggers the main menu's item of the command (it must be there and
    // enabled), then settles.
    void menuCommand(const char* name);
    // Enters text into A1 of the window's sheet, as a user's entry would.
    static void editA1(WorkbookWindow* window, const char* text);
    // The item of the window's menu bar under the menu title, by their
    // texts as shown ("&Edit", "&Find..."); null when there is none.
    static QAction* menuItem(WorkbookWindow* window, const QString& menuTitle, const QString& itemTitle);

    QTemporaryDir folder;
    QString iniPath;
    TestAlertResponder alerts;
    std::unique_ptr<AppDelegate> delegate;
};

}  // namespace vorn
