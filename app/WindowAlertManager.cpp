/*
 * Passes each alert on to the workbook's alert function and returns its answer; null texts become
 * empty strings first, since a std::string cannot be built from a null pointer.
 */
#include "app/WindowAlertManager.h"

#include "workbook/WorkbookAlerts.h"

#include <string>

namespace vorn {

namespace {

std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

int WindowAlertManager::runAlert(const char* title, const char* message, const char* button1, const char* button2,
                                 const char* button3) {
    return workbookAlert(orEmpty(title), orEmpty(message), orEmpty(button1), orEmpty(button2), orEmpty(button3));
}

WindowAlertManager& windowAlertManager() {
    static WindowAlertManager manager;
    return manager;
}

}  // namespace vorn
