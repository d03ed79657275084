/*
 * Helpers that keep a button's run command in its dynamic properties and build and serve the form
 * the panels use. setRunCommand writes "tag", "command" and "argument", clearRunCommand blanks
 * them, and sendRunCommand reads the command back on a click, so the button itself is the only
 * store. The resign watcher is an event filter installed once per property name on the shared
 * inspector window.
 */
#include "datatools/ui/InspectorPanelSupport.h"

#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

namespace vorn {

void setRunCommand(QPushButton* button, std::uint32_t typeWord, const std::string& command,
                   const std::string& argument) {
    button->setText(QStringLiteral("Run"));
    button->setProperty("tag", QVariant::fromValue(uint(typeWord)));
    button->setProperty("command", QString::fromStdString(command));
    button->setProperty("argument", QString::fromStdString(argument));
    button->setEnabled(true);
}

void clearRunCommand(QPushButton* button, const char* title) {
    button->setText(QString::fromUtf8(title));
    button->setProperty("tag", QVariant::fromValue(uint(0)));
    button->setProperty("command", QString());
    button->setProperty("argument", QString());
    button->setEnabled(false);
}

void sendRunCommand(QPushButton* button) {
    const QString command = button->property("command").toString();
    // A button that was never given a command has no such property, which reads as an empty
    // string, so it sends nothing, just like a cleared one.
    if (!button->isEnabled() || command.isEmpty()) return;
    sendToFrontWorkbook(command.toStdString(), button);
}

std::string textOf(const QLineEdit* field) { return field->text().toStdString(); }

std::string selectedListText(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? std::string() : items.front()->text().toStdString();
}

// The whole text must match. Of several equal rows the first is taken, and without a match the
// selection stays as it was.
void selectListText(QListWidget* list, const std::string& text) {
    const QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    if (found.isEmpty()) return;
    list->setCurrentItem(found.front());
    // Whether setCurrentItem also selects depends on the selection mode, so the row is selected
    // explicitly.
    found.front()->setSelected(true);
}

// The window is the parent and deletes the watcher with itself.
ResignKeyWatcher::ResignKeyWatcher(QWidget* window, std::function<void()> resigned)
    : QObject(window), resigned_(std::move(resigned)) {
    window->installEventFilter(this);
}

bool ResignKeyWatcher::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && resigned_) resigned_();
    // Returning false lets the window handle the event as usual.
    return false;
}

ListFormNib buildListFormNib(const std::array<const char*, 4>& fieldLabels,
                             const std::array<const char*, 4>& buttonTitles) {
    ListFormNib nib;
    // The box has no parent, so the caller must place or delete it; the other widgets belong to
    // it.
    nib.box = new QWidget;
    auto* column = new QVBoxLayout(nib.box);
    nib.scroller = new QListWidget(nib.box);
    nib.scroller->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(nib.scroller);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < nib.fields.size(); ++i) {
        nib.fields[i] = new QLineEdit(nib.box);
        form->addRow(QString::fromUtf8(fieldLabels[i]), nib.fields[i]);
    }
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    for (std::size_t i = 0; i < nib.buttons.size(); ++i) {
        nib.buttons[i] = new QPushButton(QString::fromUtf8(buttonTitles[i]), nib.box);
        // In a dialog, an auto-default button could be pressed by Return typed in a field.
        nib.buttons[i]->setAutoDefault(false);
        buttons->addWidget(nib.buttons[i]);
    }
    column->addLayout(buttons);
    return nib;
}

void watchInspectorResign(const char* property, std::function<void()> resigned) {
    QWidget* window = InspectorController::inspectorWindow();
    // A later call with the same property returns here and drops its callback. The first callback
    // serves every later opening, so it must not depend on anything that dies sooner than the
    // window.
    if (window->property(property).toBool()) return;
    new ResignKeyWatcher(window, std::move(resigned));
    window->setProperty(property, true);
}

}  // namespace vorn
