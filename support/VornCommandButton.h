#pragma once
// A button that holds a command: the two command buttons of a workbook
// window, and the run buttons of the panels that print a report or run an
// extract or scenario by name. A click sends the command (see
// VornCommandCell); an empty button (type word 0) sends nothing. A command
// dropped on the button replaces its command, after asking when it holds
// one; a blank command empties it. The type word is also the button's "tag"
// property, as on every control that sends commands.

#include "support/VornCommandCell.h"
#include "workbook/CommandRecord.h"

#include <QPushButton>

#include <functional>

class QMimeData;

namespace vorn {

class VornCommandButton : public QPushButton {
public:
    explicit VornCommandButton(QWidget* parent = nullptr);

    void setType(std::uint32_t type, std::string action, std::optional<std::string> argument = std::nullopt);
    // The argument a command with the argument bit sends (a run button's
    // selected name); none makes the click send nothing.
    void setSendArg(std::optional<std::string> argument);
    const VornCommandCell& command() const { return command_; }
    std::uint32_t tag() const { return command_.tag(); }

    // The record of the button: its frame and its command.
    CommandRecord writeCommandRecord() const;
    // Restores the button from a record. A frame that cannot place a button
    // keeps it where it is. A record of type word 0 leaves the image as it
    // is; any other shows the command's icon.
    void readCommandRecord(const CommandRecord& record);

    // Sets a title that fits: while its width plus 15 points exceeds the
    // button's width, it loses its last character, and a shortened title
    // ends in "...".
    void setTitle(const QString& title);

    // Accepts drops of commands and nothing else.
    void registerForDragging();
    // What a drop of data does: false, with the button unchanged, for data
    // that is not a whole command, and for a drop on a full button that the
    // user does not let overwrite it.
    bool performCommandDrop(const QMimeData& data);
    // Told whenever a drop changed the command.
    void setCommandChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    // Sends the command, as a click does; true when a receiver performed it.
    bool run();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showImage(const QImage* image);
    void showOwnIcon();

    VornCommandCell command_;
    std::function<void()> changed_;
};

}  // namespace vorn
