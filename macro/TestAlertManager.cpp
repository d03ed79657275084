/*
 * Writes fixed text to out_ for most alert manager calls and answers those that return something
 * at once with constants. Null texts are turned into empty ones, and addresses into row and column
 * numbers, before they are printed. Only runAlert passes its call on, to workbookAlert, and
 * returns the answer it gets. doMacroStep, runMenuItemWith, macroError and addInNext print
 * nothing. The stream stays the caller's: nothing here closes or flushes it.
 */
#include "macro/TestAlertManager.h"

#include "workbook/WorkbookAlerts.h"

namespace vorn {

namespace {

// A %s needs a real string; passing it null is undefined behaviour.
const char* orEmpty(const char* text) { return text ? text : ""; }
// Cast to int to match the %d in the formats, whatever type rowOfAddress returns.
int rowOf(CellAddress at) { return static_cast<int>(rowOfAddress(at)); }
int colOf(CellAddress at) { return static_cast<int>(colOfAddress(at)); }

}  // namespace

// The empty line after the two texts sets each message apart; a null second text still prints its
// own line.
void TestAlertManager::setLoadPanelMessage(const char* text, const char* second) {
    std::fprintf(out_, "%s\n%s\n\n", orEmpty(text), orEmpty(second));
}
void TestAlertManager::setLoadPanelError(const char* text, const char* second) {
    std::fprintf(out_, "%s\n%s\n\n", orEmpty(text), orEmpty(second));
}
void TestAlertManager::addLoadPanelError(const char* text) { std::fprintf(out_, "%s\n", orEmpty(text)); }
void TestAlertManager::initDebug() { std::fprintf(out_, "Init debug\n"); }
void TestAlertManager::clearDebug(int from) { std::fprintf(out_, "Clear debug %d\n", from); }
void TestAlertManager::setDebugString(const char* text) { std::fprintf(out_, "Debug string: %s\n", orEmpty(text)); }
int TestAlertManager::setDebugString(const char* message, CellAddress at, const char* second) {
    std::fprintf(out_, "Debug: %s\nfor %d, %d %s\n\n", orEmpty(message), rowOf(at), colOf(at), orEmpty(second));
    return 1;
}
// Answers 1 at once, without waiting for a key or button.
int TestAlertManager::debugContinue() {
    std::fprintf(out_, "Debug continue\n");
    return 1;
}
void TestAlertManager::freeDebug() { std::fprintf(out_, "Free Debug\n"); }
void TestAlertManager::setMacroTraceKey(char key) { std::fprintf(out_, "Trace key: %c\n", key); }
void TestAlertManager::addMacroTraceText(const char* text) { std::fprintf(out_, "Add trace text: %s\n", orEmpty(text)); }
void TestAlertManager::addMacroErrorText(const char* text) { std::fprintf(out_, "Macro Error text %s\n", orEmpty(text)); }
void TestAlertManager::setMacroCommandText(const char* text) {
    std::fprintf(out_, "Macro Command text %s\n", orEmpty(text));
}
void TestAlertManager::setMacroInputText(const char* text) {
    std::fprintf(out_, "Macro Command text %s\n", orEmpty(text));
}
void TestAlertManager::setMacroPanelCell(CellAddress at) {
    std::fprintf(out_, "Macro cell is %d, %d\n", rowOf(at), colOf(at));
}
void TestAlertManager::setMacroAddressAndLine(CellAddress at, const char* line) {
    std::fprintf(out_, "Macro cell is %d, %d line, %s\n", rowOf(at), colOf(at), orEmpty(line));
}
void TestAlertManager::setMacroPanelShow(int show) { std::fprintf(out_, "Macro panel show %d\n", show); }
void TestAlertManager::setMacroStatusText(const char* text) { std::fprintf(out_, "Macro Status %s \n", orEmpty(text)); }
void TestAlertManager::setMacroPanelInputModeText(const char* text) {
    std::fprintf(out_, "Input mode %s\n", orEmpty(text));
}
// Prints the prompt and the answer passed in, but leaves answer unchanged, so the caller gets its
// own text back.
void TestAlertManager::doMacroInput(const char* prompt, std::string& answer) {
    std::fprintf(out_, "Macro INput: %s\n%s\n\n", orEmpty(prompt), answer.c_str());
}
void TestAlertManager::closeMacroPanel(int how) { std::fprintf(out_, "Close macro panel %d\n", how); }
int TestAlertManager::doMacroStep(Cells*) { return 1; }
// Returns 1 whatever the lists and the count hold, even when they are empty.
int TestAlertManager::runMenuItemWith(const std::vector<std::string>&, const std::vector<std::string>&, int) {
    return 1;
}
void TestAlertManager::macroError(Cells*, const char*, int, const char*) {}
// The text passed in is ignored; the reply is the same fixed word each time.
std::string TestAlertManager::getStatusString(const char*) {
    std::fprintf(out_, "Get status\n");
    return "Hello";
}
void TestAlertManager::setErrorMessage(const char* text, CellAddress at, const char* second) {
    std::fprintf(out_, "Error Message %s, for cell %d, %d, is %s\n", orEmpty(text), rowOf(at), colOf(at),
                 orEmpty(second));
}
void TestAlertManager::setErrorString(const char* text) { std::fprintf(out_, "Error string %s\n", orEmpty(text)); }
// Missing button titles reach workbookAlert as empty strings, not as null.
int TestAlertManager::runAlert(const char* title, const char* message, const char* button1, const char* button2,
                               const char* button3) {
    return workbookAlert(orEmpty(title), orEmpty(message), orEmpty(button1), orEmpty(button2), orEmpty(button3));
}
std::string TestAlertManager::addInNext(const char*) { return {}; }

}  // namespace vorn
