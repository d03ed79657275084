/*
 * Shows the settings in a dialog of several panes and, on OK, saves the ones that were changed.
 * Opening it through doPrefs or openPanel first runs loadControls, which fills the controls and
 * keeps a snapshot of their texts in shown_. ok compares the controls with that snapshot, writes
 * each difference to the user defaults and passes it to applyGlobal, so the running program
 * follows at once. Keys tie the parts together: a setting needs the same key in loadControls,
 * controlTexts and applyGlobal, with kSwitches supplying it for the check boxes.
 */
#include "app/Prefs.h"

#include "app/AppSettings.h"
#include "document/DocumentSettings.h"
#include "engine/DateSettings.h"
#include "engine/NumberSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/VornDefaults.h"
#include "view/MotionSettings.h"
#include "view/SizeUnits.h"
#include "view/TbEditView.h"
#include "window/WindowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>

namespace vorn {

namespace {

// The ceiling for a stored row or column count, 67108863 in decimal; prefsSheetSize cuts larger
// numbers down to it.
constexpr int kLargestSheetSize = 0x3ffffff;

struct Pane {
    // Identifies the pane in the maps, in kSwitches and in setCurrentView. It is not the page's
    // index in the stack, which paneOfTag_ holds.
    int tag;
    const char* title;
    const char* help;
};

constexpr Pane kPanes[] = {
    {224, "Sheet Format", "Sheet Format Preferences"}, {225, "Scripts", "Script Preferences"},
    {227, "Keys", "Key Preferences"},                  {228, "Add Ins", "Add Ins"},
    {229, "Files", "File Preferences"},                {230, "Database", "Database Preferences"},
    {231, "Quick Help", "Quickhelp Preferences"},
};

// The switches, each with its key and the pane it lies on.
struct Switch {
    // Names the setting in the user defaults and in switches_. applyGlobal needs a branch for it,
    // or a change would be stored without reaching the running program.
    const char* key;
    const char* title;
    // Must be a tag from kPanes: the constructor looks up the pane's layout with it, and an
    // unknown tag would give a null layout.
    int pane;
};

constexpr Switch kSwitches[] = {
    {"autoExecute", "Run Auto-Execute Macros", 225},
    {"copyEPSData", "Copy EPS Data", 229},
    {"copyASCIIData", "Copy ASCII Data", 229},
    {"copyTabularData", "Copy Tabular Data", 229},
    {"makeBackup", "Make Backup Files", 229},
    {"hidedbpass", "Hide Database Password", 230},
    {"datesAreStrings", "Dates Are Strings", 224},
    {"escToAbandon", "Escape Abandons Editing", 227},
    {"hasTopButtonBar", "Button Bar", 229},
};

struct Motion {
    // The number that is stored, as text, for the chosen motion.
    int tag;
    const char* title;
};

// Return and Enter number their motions differently, so the tables cannot be merged: 2 is Move
// Down for Return but Move Right in a Selection for Enter.
constexpr Motion kReturnMotions[] = {
    {2, "Move Down"}, {1, "Move Right"}, {3, "Move Right in a Selection"}, {4, "Stay"}};
constexpr Motion kEnterMotions[] = {
    {1, "Move Down"}, {3, "Move Right"}, {2, "Move Right in a Selection"}, {4, "Stay"}};

void fillMotions(QComboBox* box, const Motion* motions, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) box->addItem(QString::fromUtf8(motions[i].title), motions[i].tag);
}

// Selects the item with the tag; none has it: the selection stays.
void selectByTag(QComboBox* box, int tag) {
    const int index = box->findData(tag);
    if (index >= 0) box->setCurrentIndex(index);
}

// Reads the leading digits: "3x" gives 3. Text that does not start with a number, or a number too
// large for int, gives 0, which is no motion's tag, so selectByTag then leaves the box alone.
int intOf(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

// Turns typed text into a count from 32 to kLargestSheetSize. "200" stays "200", and "1000abc"
// gives "1000". Empty text, "abc", "12" and "-5" all give "32".
std::string prefsSheetSize(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // When the number overflows, from_chars leaves value at 0, so the sign decides which limit
    // applies. Twenty nines end at the ceiling, and the same with a minus ends at 32.
    if (error == std::errc::result_out_of_range) value = text.front() == '-' ? 0 : kLargestSheetSize;
    else if (error != std::errc() || end == text.data()) value = 0;
    if (value < 32) value = 32;
    if (value > kLargestSheetSize) value = kLargestSheetSize;
    return std::to_string(value);
}

// Only builds the controls; their values come from loadControls. The defaults are held by
// reference and must outlive the dialog.
Prefs::Prefs(UserDefaults& defaults, std::function<void()> formatsChanged)
    : QDialog(nullptr), defaults_(defaults), formatsChanged_(std::move(formatsChanged)) {
    setObjectName(QStringLiteral("Vorn3Prefs"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto* column = new QVBoxLayout(this);
    auto* buttonRow = new QHBoxLayout();
    column->addLayout(buttonRow);
    currentViewArea_ = new QGroupBox(this);
    auto* areaLayout = new QVBoxLayout(currentViewArea_);
    panes_ = new QStackedWidget(currentViewArea_);
    areaLayout->addWidget(panes_);
    column->addWidget(currentViewArea_, 1);

    // Holds each page's layout by tag while the constructor runs, so that controls made further
    // down can be put on their panes.
    std::map<int, QVBoxLayout*> paneLayouts;
    for (const Pane& pane : kPanes) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(pane.title));
        button->setToolTip(QString::fromUtf8(pane.help));
        button->setProperty("tag", pane.tag);
        buttonRow->addWidget(button);
        paneButtons_[pane.tag] = button;
        const int tag = pane.tag;
        QObject::connect(button, &QToolButton::clicked, this, [this, tag] { setCurrentView(tag); });
        auto* page = new QWidget(panes_);
        paneLayouts[pane.tag] = new QVBoxLayout(page);
        // addWidget returns the page's index in the stack, which setCurrentView needs to bring the
        // page up.
        paneOfTag_[pane.tag] = panes_->addWidget(page);
        titleOfTag_[pane.tag] = QString::fromUtf8(pane.title);
    }
    buttonRow->addStretch(1);

    auto* format = new QFormLayout();
    units_ = new QComboBox(this);
    // The item text itself is what gets stored under "Units", so rewording an item changes the
    // saved value.
    units_->addItems({QStringLiteral("Inches"), QStringLiteral("Centimeters"), QStringLiteral("Points")});
    curString_ = new QLineEdit(this);
    dateString_ = new QLineEdit(this);
    timeString_ = new QLineEdit(this);
    sizeWid_ = new QLineEdit(this);
    sizeHi_ = new QLineEdit(this);
    format->addRow(QStringLiteral("Units:"), units_);
    format->addRow(QStringLiteral("Currency:"), curString_);
    format->addRow(QStringLiteral("Date:"), dateString_);
    format->addRow(QStringLiteral("Time:"), timeString_);
    format->addRow(QStringLiteral("Columns:"), sizeWid_);
    format->addRow(QStringLiteral("Rows:"), sizeHi_);
    paneLayouts[224]->addLayout(format);

    auto* keys = new QFormLayout();
    enterPref_ = new QComboBox(this);
    returnPref_ = new QComboBox(this);
    fillMotions(enterPref_, kEnterMotions, std::size(kEnterMotions));
    fillMotions(returnPref_, kReturnMotions, std::size(kReturnMotions));
    keys->addRow(QStringLiteral("Enter:"), enterPref_);
    keys->addRow(QStringLiteral("Return:"), returnPref_);
    paneLayouts[227]->addLayout(keys);

    for (const Switch& entry : kSwitches) {
        auto* box = new QCheckBox(QString::fromUtf8(entry.title), this);
        switches_[entry.key] = box;
        paneLayouts[entry.pane]->addWidget(box);
    }
    // Added after the last control, so that the spare height falls below the controls and keeps
    // them at the top of the pane.
    for (auto& [tag, layout] : paneLayouts) layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setDefault(true);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(okButton_);
    column->addLayout(buttons);
    QObject::connect(okButton_, &QPushButton::clicked, this, [this] { ok(); });
    QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });

    setCurrentView(224);
}

Prefs::~Prefs() = default;

QCheckBox* Prefs::switchFor(const std::string& key) const {
    const auto found = switches_.find(key);
    return found == switches_.end() ? nullptr : found->second;
}

QAbstractButton* Prefs::paneButton(int tag) const {
    const auto found = paneButtons_.find(tag);
    return found == paneButtons_.end() ? nullptr : found->second;
}

// Switches the page and the box title together. An unknown tag leaves both as they were.
void Prefs::setCurrentView(int tag) {
    const auto found = paneOfTag_.find(tag);
    if (found == paneOfTag_.end()) return;
    panes_->setCurrentIndex(found->second);
    currentViewArea_->setTitle(titleOfTag_[tag]);
}

// Fills the controls from the settings as they stand now, which also discards edits left over from
// a cancelled showing.
void Prefs::loadControls() {
    defaults_.synchronize();
    // A key the settings do not hold shows the shipped table's text.
    const auto text = [this](const char* key) {
        if (defaults_.objectForKey(key)) return defaults_.stringForKey(key);
        return std::string(vornDefaultValue(key));
    };
    const int unit = units_->findText(QString::fromStdString(text("Units")));
    // A unit that is not in the list shows as Centimeters.
    units_->setCurrentIndex(unit >= 0 ? unit : units_->findText(QStringLiteral("Centimeters")));
    curString_->setText(QString::fromStdString(text("Currency")));
    dateString_->setText(QString::fromStdString(text("Date")));
    timeString_->setText(QString::fromStdString(text("Time")));
    sizeWid_->setText(QString::fromStdString(text("SheetWid")));
    sizeHi_->setText(QString::fromStdString(text("SheetHi")));
    selectByTag(enterPref_, intOf(text("WhatEnterDoes")));
    selectByTag(returnPref_, intOf(text("WhatReturnDoes")));
    for (const Switch& entry : kSwitches) {
        // As launch reads it: a shipped "YES" is on unless the text is "NO".
        const bool shippedOn = vornDefaultValue(entry.key) == "YES";
        const std::string value = text(entry.key);
        // Text that is neither "YES" nor "NO" falls to the shipped side: "maybe" checks a switch
        // shipped as "YES" and leaves the others unchecked.
        switches_[entry.key]->setChecked(shippedOn ? value != "NO" : value == "YES");
    }
    // Taken from the controls, not from the settings. A stored value that a control cannot show,
    // such as an unknown unit, thus does not count as a change when OK is pressed.
    shown_ = controlTexts();
}

std::map<std::string, std::string> Prefs::controlTexts() const {
    std::map<std::string, std::string> texts;
    texts["Units"] = units_->currentText().toStdString();
    texts["Currency"] = curString_->text().toStdString();
    texts["Date"] = dateString_->text().toStdString();
    texts["Time"] = timeString_->text().toStdString();
    texts["SheetWid"] = sizeWid_->text().toStdString();
    texts["SheetHi"] = sizeHi_->text().toStdString();
    texts["WhatEnterDoes"] = std::to_string(enterPref_->currentData().toInt());
    texts["WhatReturnDoes"] = std::to_string(returnPref_->currentData().toInt());
    for (const auto& [key, box] : switches_) texts[key] = box->isChecked() ? "YES" : "NO";
    return texts;
}

// Sets the running program's variable for one key. The text must be the stored form, as ok passes
// it.
void Prefs::applyGlobal(const std::string& key, const std::string& text) {
    const int on = text == "YES" ? 1 : 0;
    if (key == "Units") setUnitsFromSetting(text);
    else if (key == "Currency") {
        // An empty currency text keeps the current symbol, while the format string below is still
        // emptied.
        if (!text.empty()) currency_sym = currencySymbolOf(text);
        currencyFormatString = text;
    } else if (key == "Date") dateFormatString = text;
    else if (key == "Time") timeFormatString = text;
    else if (key == "autoExecute") autoExecuteMacros = on;
    else if (key == "copyEPSData") copyEPSData = on;
    else if (key == "copyASCIIData") copyASCIIData = on;
    else if (key == "copyTabularData") copyTabularData = on;
    else if (key == "makeBackup") makeBackup = on;
    else if (key == "hidedbpass") hideDBPassword = on;
    else if (key == "datesAreStrings") datesAreStrings = on;
    else if (key == "escToAbandon") escToAbandon = on;
    else if (key == "hasTopButtonBar") hasTopButtonBar = on;
    else if (key == "WhatEnterDoes") whatEnterDoes = intOf(text);
    else if (key == "WhatReturnDoes") whatReturnDoes = intOf(text);
    // "SheetWid" and "SheetHi" apply to sheets made after the next launch.
}

// Saves, closes the dialog and then reports. Only changed keys are written, so a setting that was
// never stored stays out of the defaults and goes on following the shipped table.
void Prefs::ok() {
    const std::map<std::string, std::string> now = controlTexts();
    bool formats = false;
    for (const auto& [key, text] : now) {
        const auto before = shown_.find(key);
        if (before != shown_.end() && before->second == text) continue;
        // Sheet sizes are brought into range first: a typed "5" is stored as "32". Other texts are
        // stored as they are.
        const std::string stored = key == "SheetWid" || key == "SheetHi" ? prefsSheetSize(text) : text;
        defaults_.setString(key, stored);
        applyGlobal(key, stored);
        if (key == "Currency" || key == "Date" || key == "Time") formats = true;
    }
    defaults_.synchronize();
    shown_ = now;
    accept();
    // Called once however many of the three formats changed, and last, so the new globals are in
    // place and the dialog has been accepted.
    if (formats && formatsChanged_) formatsChanged_();
}

void Prefs::cancel() { reject(); }

// Blocks until the dialog is closed, unlike openPanel, which returns at once with the dialog still
// showing.
void Prefs::doPrefs() {
    loadControls();
    exec();
}

void Prefs::openPanel() {
    loadControls();
    open();
}

}  // namespace vorn
