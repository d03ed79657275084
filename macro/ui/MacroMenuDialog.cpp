/*
 * Builds a modal two-column list with OK and Cancel and turns the row left current into an index.
 * ask() runs the dialog and reads chosenIndex() while the dialog still exists; OK and a
 * double-click on a row both accept.
 */
#include "macro/ui/MacroMenuDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorn {

MacroMenuDialog::MacroMenuDialog(const std::vector<std::string>& items, const std::vector<std::string>& descriptions,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName("MacroMenu");
    setWindowTitle("Vorn");
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, QString::fromStdString(items[i]));
        // Descriptions may be fewer than items: with 3 items and 2 descriptions the third row
        // keeps an empty second column.
        if (i < descriptions.size()) row->setText(1, QString::fromStdString(descriptions[i]));
    }
    // With the first row current, pressing OK at once answers 0; an empty list has no row to
    // select.
    if (!items.empty()) list_->setCurrentItem(list_->topLevelItem(0));
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int MacroMenuDialog::chosenIndex() const {
    QTreeWidgetItem* current = list_->currentItem();
    // No current row, as in an empty list, gives -1, the same answer as a cancel.
    return current ? list_->indexOfTopLevelItem(current) : -1;
}

int MacroMenuDialog::ask(const std::vector<std::string>& items, const std::vector<std::string>& descriptions) {
    MacroMenuDialog dialog(items, descriptions);
    if (dialog.exec() != QDialog::Accepted) return -1;
    return dialog.chosenIndex();
}

}  // namespace vorn
