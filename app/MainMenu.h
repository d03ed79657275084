#pragma once
// The program's main menu: File, Edit, Format, Sheet, Data, Tools, Window and
// Help, with an item for every command the program performs. Each item
// stores the name of its command and, when chosen, hands that name to the
// dispatcher it was given, which sends it along the responder chain. The
// items are made once; every window that shows the menu gets a menu bar of
// its own over the same items, so a retitled item (Undo, Redo, the button
// bar's item) reads the same in every window. A menu with no item yet is
// left out of the bar.
//
// The menu also speaks for the undo manager of the main window: it titles
// and enables the Undo and Redo items.

#include "workbook/UndoMenuTitles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace vorn {

class MainMenu : public UndoMenuTitles {
public:
    using Dispatcher = std::function<void(const std::string& command, QObject* sender)>;

    explicit MainMenu(Dispatcher dispatcher);
    ~MainMenu() override;
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // A menu bar over the items, for a window to show (the window takes it).
    QMenuBar* makeMenuBar(QWidget* parent = nullptr) const;

    // The item that sends the command; null when the menu has none.
    QAction* itemFor(const std::string& command) const;
    // The item that sends the command with that operand (bits 16-23 of its
    // tag), the display-format items included once the submenu was filled.
    QAction* itemFor(const std::string& command, int operand) const;

    // The names of the front workbook's display formats, listed by the
    // Display Format submenu when it opens (refreshDisplayFormats); each
    // item sends rangeDisplayFormat: with its position as the operand.
    using DisplayFormatSource = std::function<std::vector<std::string>()>;
    void setDisplayFormatSource(DisplayFormatSource source);
    void refreshDisplayFormats();
    const std::vector<QAction*>& items() const { return items_; }

    QAction* undoItem() const { return undoItem_; }
    QAction* redoItem() const { return redoItem_; }
    QAction* buttonItem() const { return buttonItem_; }

    // Items that work on a workbook are offered only while a workbook
    // window is in front. Without one, Undo and Redo go back to their plain
    // titles.
    void setHasFrontWorkbook(bool hasFront);

    void setUndoTitle(const std::string& title) override;
    void setRedoTitle(const std::string& title) override;
    void setUndoEnabled(bool enabled) override;
    void setRedoEnabled(bool enabled) override;

private:
    struct Menu;
    Dispatcher dispatcher_;
    std::unique_ptr<QObject> owner_;  // parent of the items
    std::vector<Menu> menus_;
    std::vector<QAction*> items_;
    std::vector<QAction*> workbookItems_;
    QAction* undoItem_ = nullptr;
    QAction* redoItem_ = nullptr;
    QAction* buttonItem_ = nullptr;
    bool hasFront_ = false;
    std::unique_ptr<QMenu> displayFormatMenu_;
    DisplayFormatSource displayFormatSource_;
};

}  // namespace vorn
