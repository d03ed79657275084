// The Sort panel of the cell format inspector: a modal dialog asking for
// the orientation, three keys with their orders and a title row. Its
// choices stay for the next run on the same sheet and range.
#include "panels/CellFormatPanel.h"

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "panels/SortKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vorn {

namespace {

// Builds a labelled pair of radio buttons with ids 0 and 1. sortResult copies these ids straight
// into the request, so swapping the buttons would change what a sort does. The first starts
// checked, so checkedId has a valid answer from the beginning.
QButtonGroup* choiceRow(QWidget* owner, QFormLayout* form, const QString& label, const char* first, const char* second) {
    auto* group = new QButtonGroup(owner);
    auto* row = new QHBoxLayout;
    auto* a = new QRadioButton(QString::fromUtf8(first), owner);
    auto* b = new QRadioButton(QString::fromUtf8(second), owner);
    group->addButton(a, 0);
    group->addButton(b, 1);
    a->setChecked(true);
    row->addWidget(a);
    row->addWidget(b);
    form->addRow(label, row);
    return group;
}

}  // namespace

void CellFormatPanel::buildSortPanel() {
    sortDialog_ = new QDialog;
    sortDialog_->setWindowTitle(QObject::tr("Sort"));
    sortDialog_->setModal(true);
    auto* form = new QFormLayout(sortDialog_);
    sortRangeField_ = new QLineEdit(sortDialog_);
    sortRangeField_->setReadOnly(true);
    form->addRow(QObject::tr("Range"), sortRangeField_);
    // Tag 0 sorts the columns by key rows; tag 1 the rows by key columns.
    sortBy_ = choiceRow(sortDialog_, form, QObject::tr("Sort"), "Columns", "Rows");
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        keys_[i] = new QLineEdit(sortDialog_);
        form->addRow(QObject::tr("Key %1").arg(i + 1), keys_[i]);
        orders_[i] = choiceRow(sortDialog_, form, QString(), "Ascending", "Descending");
    }
    hasTitles_ = new QCheckBox(QObject::tr("Titles"), sortDialog_);
    form->addRow(hasTitles_);
    auto* buttons = new QHBoxLayout;
    auto* cancelButton = new QPushButton(QObject::tr("Cancel"), sortDialog_);
    auto* okButton = new QPushButton(QObject::tr("Sort"), sortDialog_);
    okButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    form->addRow(buttons);
    // The dialog is the context object, so the connections end when it is destroyed.
    QObject::connect(okButton, &QPushButton::clicked, sortDialog_, [this] { sortOk(); });
    QObject::connect(cancelButton, &QPushButton::clicked, sortDialog_, [this] { sortCancel(); });
    // Escape or the window's close box rejects the dialog without passing through sortCancel, so
    // the flag is cleared here as well.
    QObject::connect(sortDialog_, &QDialog::rejected, sortDialog_, [this] { flag_ = false; });
}

void CellFormatPanel::sortOk() {
    const std::array<std::string, 3> texts = {keys_[0]->text().toStdString(), keys_[1]->text().toStdString(),
                                              keys_[2]->text().toStdString()};
    // The result is 0 when the keys are acceptable, otherwise the number of the first wrong key
    // counted from 1; a result of 2 selects keys_[1]. The dialog then stays open with that field
    // selected for retyping.
    if (const int wrong = firstWrongSortKey(texts, lastUl_, lastLr_)) {
        doBeep();
        QLineEdit* field = keys_[static_cast<std::size_t>(wrong - 1)];
        field->setFocus();
        field->selectAll();
        return;
    }
    // Accepting does not emit rejected, so the flag is still true when sortResult reads it.
    flag_ = true;
    sortDialog_->done(QDialog::Accepted);
}

void CellFormatPanel::sortCancel() {
    flag_ = false;
    sortDialog_->done(QDialog::Rejected);
}

void CellFormatPanel::prepareSort(Sheet& target, CellAddress start, CellAddress end) {
    // The sheet is known by its key within its workbook, so a sheet removed
    // since, or another at the same place, starts afresh.
    const bool same = lastSheetKey_ == target.sheetKey && lastBook_ == target.owningBook &&
                      plainAddress(lastUl_) == plainAddress(start) && plainAddress(lastLr_) == plainAddress(end);
    // Before the first run lastSheetKey_ is empty and equals no key, so the fields are filled at
    // least once. The corners stored here are also what sortOk checks the keys against and what
    // sortResult measures from.
    if (!same) {
        lastSheetKey_ = target.sheetKey;
        lastBook_ = target.owningBook;
        lastUl_ = start;
        lastLr_ = end;
        std::string text;
        rangeToStr(start, end, text);
        sortRangeField_->setText(QString::fromStdString(text));
        // Key 1 starts as the range's first cell, so a range from B2 puts the address of B2 there;
        // keys 2 and 3 start empty.
        adToStr(start, text);
        keys_[0]->setText(QString::fromStdString(text));
        keys_[1]->clear();
        keys_[2]->clear();
        for (QButtonGroup* order : orders_) order->button(0)->setChecked(true);
        sortBy_->button(0)->setChecked(true);
        hasTitles_->setChecked(false);
    }
    // Cleared on every run, even when the fields are kept; otherwise an earlier confirmation would
    // count for this one.
    flag_ = false;
    keys_[0]->setFocus();
    keys_[0]->selectAll();
}

std::optional<SortRequest> CellFormatPanel::sortResult() const {
    if (!flag_) return std::nullopt;
    SortRequest request;
    // The orientation is set before the loop because sortKeyOffset needs it to turn a key's
    // address into an offset from the upper-left cell.
    request.by = sortBy_->checkedId();
    // The pointer arrays let one loop fill the numbered members: i = 1 writes key2 and order2.
    int* keys[] = {&request.key1, &request.key2, &request.key3};
    int* orders[] = {&request.order1, &request.order2, &request.order3};
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        *keys[i] = sortKeyOffset(keys_[i]->text().toStdString(), lastUl_, request.by);
        *orders[i] = orders_[i]->checkedId();
    }
    request.hasTitles = hasTitles_->isChecked() ? 1 : 0;
    return request;
}

std::optional<SortRequest> CellFormatPanel::sortPanel(Sheet& target, CellAddress start, CellAddress end) {
    prepareSort(target, start, end);
    // exec returns once the dialog is closed. Its return code is not used, as flag_ carries the
    // answer; the fields keep their contents while the dialog is hidden, so they can still be
    // read.
    sortDialog_->exec();
    return sortResult();
}

}  // namespace vorn
