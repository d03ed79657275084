#include "datatools/ui/InspectorPanelSupport.h"

#include "panels/FrontWorkbookCommand.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>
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
    if (!button->isEnabled() || command.isEmpty()) return;
    sendToFrontWorkbook(command.toStdString(), button);
}

std::string selectedListText(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? std::string() : items.front()->text().toStdString();
}

void selectListText(QListWidget* list, const std::string& text) {
    const QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    if (found.isEmpty()) return;
    list->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

ResignKeyWatcher::ResignKeyWatcher(QWidget* window, std::function<void()> resigned)
    : QObject(window), resigned_(std::move(resigned)) {
    window->installEventFilter(this);
}

bool ResignKeyWatcher::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && resigned_) resigned_();
    return false;
}

}  // namespace vorn
