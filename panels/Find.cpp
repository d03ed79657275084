/*
 * Builds the one search panel out of Qt widgets and turns its buttons into commands for the front
 * workbook. A click on Next or Previous, or Return in the text field, goes through send(), which
 * hands the command name and the panel itself to the installed route. The settings are not passed
 * along; they are read from the widgets through getSearchInfoScope(). The widgets are the only
 * store of the settings, so these last exactly as long as the shared panel does.
 */
#include "panels/Find.h"

#include "panels/FrontWorkbookCommand.h"
#include "panels/PanelFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace vorn {

namespace {

// The static is built on the first call, so no order of static construction between source files
// matters. The panel has no parent widget, which makes this pointer its one owner.
std::unique_ptr<Find>& sharedFind() {
    static std::unique_ptr<Find> find;
    return find;
}

// A button's id in the group is its index in choices, so the order of the strings decides what
// checkedId() gives: with "Sheet", "Selection" the second button is 1. The first choice starts
// checked.
QGroupBox* radioGroup(const QString& title, const QStringList& choices, QButtonGroup* group, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(box);
    for (int tag = 0; tag < choices.size(); ++tag) {
        auto* choice = new QRadioButton(choices[tag], box);
        group->addButton(choice, tag);
        column->addWidget(choice);
        if (tag == 0) choice->setChecked(true);
    }
    return box;
}

}  // namespace

Find& Find::openFind() {
    std::unique_ptr<Find>& find = sharedFind();
    if (!find) find.reset(new Find());
    find->openPanel();
    return *find;
}

Find* Find::existing() { return sharedFind().get(); }

void Find::destroyShared() { sharedFind().reset(); }

Find::Find() : QWidget(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("Find"));
    setWindowTitle(QStringLiteral("Find"));
    auto* column = new QVBoxLayout(this);
    auto* textRow = new QHBoxLayout();
    textRow->addWidget(new QLabel(QStringLiteral("Find:"), this));
    find_ = new QLineEdit(this);
    textRow->addWidget(find_, 1);
    column->addLayout(textRow);

    auto* switches = new QGridLayout();
    ignoreCase_ = new QCheckBox(QStringLiteral("Ignore Case"), this);
    cellContents_ = new QCheckBox(QStringLiteral("Cell Contents"), this);
    cellValue_ = new QCheckBox(QStringLiteral("Cell Values"), this);
    numberMatch_ = new QCheckBox(QStringLiteral("Match Numbers"), this);
    ignoreCase_->setChecked(true);
    cellValue_->setChecked(true);
    switches->addWidget(ignoreCase_, 0, 0);
    switches->addWidget(numberMatch_, 0, 1);
    switches->addWidget(cellContents_, 1, 0);
    switches->addWidget(cellValue_, 1, 1);
    column->addLayout(switches);

    auto* groups = new QHBoxLayout();
    searchRange_ = new QButtonGroup(this);
    searchOrder_ = new QButtonGroup(this);
    groups->addWidget(radioGroup(QStringLiteral("Search"), {QStringLiteral("Sheet"), QStringLiteral("Selection")},
                                 searchRange_, this));
    groups->addWidget(radioGroup(QStringLiteral("Order"), {QStringLiteral("By Rows"), QStringLiteral("By Columns")},
                                 searchOrder_, this));
    column->addLayout(groups);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    previous_ = new QPushButton(QStringLiteral("Previous"), this);
    next_ = new QPushButton(QStringLiteral("Next"), this);
    next_->setDefault(true);
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    column->addLayout(buttons);

    QObject::connect(next_, &QPushButton::clicked, this, [this] { next(); });
    QObject::connect(previous_, &QPushButton::clicked, this, [this] { previous(); });
    // Return is connected by hand because a default button answers Return only inside a QDialog,
    // and this panel is a plain QWidget.
    QObject::connect(find_, &QLineEdit::returnPressed, this, [this] { next(); });
    keepPanelFrame(this, "Find");
}

void Find::openPanel() {
    show();
    raise();
    activateWindow();
    find_->setFocus(Qt::OtherFocusReason);
    find_->selectAll();
}

void Find::send(const char* command) {
    // With no workbook window there is no receiver and nothing happens.
    sendToFrontWorkbook(command, this);
    // The text is selected again so that typing replaces it with the next search.
    find_->selectAll();
}

void Find::next() { send("findNext:"); }

void Find::previous() { send("findPrevious:"); }

Find::SearchInfo Find::getSearchInfoScope() const {
    SearchInfo info;
    info.find = find_->text().toStdString();
    info.ignoreCase = ignoreCase_->isChecked() ? 1 : 0;
    info.contents = cellContents_->isChecked() ? 1 : 0;
    info.value = cellValue_->isChecked() ? 1 : 0;
    info.numberMatch = numberMatch_->isChecked() ? 1 : 0;
    // checkedId() is -1 when no button is checked; that is read as 0, the same as the first
    // choice.
    info.scope = searchRange_->checkedId() < 0 ? 0 : searchRange_->checkedId();
    info.order = searchOrder_->checkedId() < 0 ? 0 : searchOrder_->checkedId();
    return info;
}

}  // namespace vorn
