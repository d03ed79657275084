#pragma once
// What the data tool inspectors share: their command buttons that run the
// selected entry through the front workbook, the deactivation of the
// inspector window that starts range picking, the list selection and the
// text of their fields.

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vorn {

// A command button: enabled with the type word, the command and the
// argument (the entry's name), or disabled with tag 0 and the title.
void setRunCommand(QPushButton* button, std::uint32_t typeWord, const std::string& command,
                   const std::string& argument);
void clearRunCommand(QPushButton* button, const char* title);
// Sends the button's command with the button as sender (its "argument").
void sendRunCommand(QPushButton* button);

// A field's text, in UTF-8.
std::string textOf(const QLineEdit* field);

// The selected row's text; "" when none.
std::string selectedListText(const QListWidget* list);
void selectListText(QListWidget* list, const std::string& text);

// Calls resigned whenever the window stops being the active one.
class ResignKeyWatcher : public QObject {
public:
    ResignKeyWatcher(QWidget* window, std::function<void()> resigned);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> resigned_;
};

// The layout the extract and scenario inspectors share: the list of
// entries over a form of a name and three range fields, over a row of four
// buttons. fields[0] is the name.
struct ListFormNib {
    QWidget* box = nullptr;
    QListWidget* scroller = nullptr;
    std::array<QLineEdit*, 4> fields{};
    std::array<QPushButton*, 4> buttons{};
};
ListFormNib buildListFormNib(const std::array<const char*, 4>& fieldLabels,
                             const std::array<const char*, 4>& buttonTitles);

// Gives the shared inspector window one watcher for the panel marked by
// property, however often the panel is opened.
void watchInspectorResign(const char* property, std::function<void()> resigned);

}  // namespace vorn
