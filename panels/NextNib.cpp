/*
 * Builds two modal dialogs with one template and runs both through one routine that turns a button
 * choice and a typed amount into an operation code and a number. An OK handler parses the field
 * and asks NextManager whether the step can use the value; only then does it store the value in
 * amount_ and accept the dialog. The routine waiting in exec then copies amount_ out, so that
 * member carries the result from the handler to the caller.
 */
#include "panels/NextNib.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <optional>
#include <string>

namespace vorn {

namespace {

struct Choice {
    const char* title;
    int tag;
};

// The tags become button ids and come back unchanged as the operation code, so they must differ
// within a table and none may be -1, which QButtonGroup reserves for "no id" and "nothing
// checked".
constexpr Choice kDateChoices[] = {
    {"Years", kNextYears}, {"Months", kNextMonths},   {"Weeks", kNextWeeks},     {"Days", kNextDays},
    {"Hours", kNextHours}, {"Minutes", kNextMinutes}, {"Seconds", kNextSeconds},
};
constexpr Choice kNumberChoices[] = {{"Add", kNextAdd}, {"Multiply", kNextMultiply}};

// A panel with a matrix of choices (the first tag given checked), an amount
// field and OK and Cancel wired to the two actions.
template <std::size_t N>
QDialog* makePanel(const char* title, const Choice (&choices)[N], int checked, QButtonGroup*& matrix,
                   QLineEdit*& field, void (NextNib::*ok)(), void (NextNib::*cancel)(), NextNib* owner) {
    // The dialog has no parent, so NextNib must delete it; the widgets, layouts and button group
    // hang under it and go with it.
    auto* panel = new QDialog;
    panel->setWindowTitle(QString::fromUtf8(title));
    panel->setModal(true);
    auto* layout = new QVBoxLayout(panel);
    auto* box = new QGroupBox(QStringLiteral("Step"), panel);
    auto* boxLayout = new QVBoxLayout(box);
    matrix = new QButtonGroup(panel);
    for (const Choice& choice : choices) {
        auto* button = new QRadioButton(QString::fromUtf8(choice.title), box);
        button->setChecked(choice.tag == checked);
        matrix->addButton(button, choice.tag);
        boxLayout->addWidget(button);
    }
    layout->addWidget(box);
    auto* form = new QFormLayout;
    field = new QLineEdit(panel);
    form->addRow(QStringLiteral("Amount:"), field);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, panel);
    // OK goes to the owner's action instead of straight to accept, which is what lets a bad amount
    // keep the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, panel, [owner, ok] { (owner->*ok)(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, panel, [owner, cancel] { (owner->*cancel)(); });
    layout->addWidget(buttons);
    return panel;
}

}  // namespace

// Blanks and one plus sign are stripped first because from_chars takes neither. " +2.5 " gives
// 2.5, while "3x" stops before the end and "1e999" overflows, so both give none. It also reads
// "inf" and "nan", so callers still need their own range check.
std::optional<double> readStepAmount(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (begin < end && text[begin] == '+') ++begin;
    double value = 0.0;
    const auto read = std::from_chars(text.data() + begin, text.data() + end, value);
    if (read.ec != std::errc() || read.ptr != text.data() + end) return std::nullopt;
    return value;
}

NextNib::NextNib() {
    datePanel = makePanel("Date Step", kDateChoices, kNextDays, dateMatrix, timeField, &NextNib::okDateInfo,
                          &NextNib::cancelDateInfo, this);
    numberPanel = makePanel("Number Step", kNumberChoices, kNextAdd, numberType, numberField, &NextNib::okNumInfo,
                            &NextNib::cancelNumInfo, this);
}

NextNib::~NextNib() {
    delete datePanel;
    delete numberPanel;
}

// Only the text is reset here; the checked choice stays from the previous run, even a cancelled
// one. On cancel, amount is left untouched.
bool NextNib::run(QDialog* panel, QButtonGroup* matrix, QLineEdit* field, int& op, double& amount) {
    field->setText(QStringLiteral("1"));
    field->selectAll();
    field->setFocus();
    if (panel->exec() != QDialog::Accepted) {
        op = kNextCancelled;
        return false;
    }
    op = matrix->checkedId();
    amount = amount_;
    return true;
}

bool NextNib::dateStep(int& op, double& amount) { return run(datePanel, dateMatrix, timeField, op, amount); }
bool NextNib::numberStep(int& op, double& amount) { return run(numberPanel, numberType, numberField, op, amount); }

void NextNib::okDateInfo() {
    const std::optional<double> value = readStepAmount(timeField->text().toStdString());
    if (!value || !NextManager::acceptsDateAmount(*value)) {
        timeField->selectAll();
        timeField->setFocus();
        return;
    }
    amount_ = *value;
    datePanel->accept();
}

void NextNib::cancelDateInfo() { datePanel->reject(); }

// Follows the same path as the date action, but the limits on the amount are those for number
// steps.
void NextNib::okNumInfo() {
    const std::optional<double> value = readStepAmount(numberField->text().toStdString());
    if (!value || !NextManager::acceptsNumberAmount(*value)) {
        numberField->selectAll();
        numberField->setFocus();
        return;
    }
    amount_ = *value;
    numberPanel->accept();
}

void NextNib::cancelNumInfo() { numberPanel->reject(); }

}  // namespace vorn
