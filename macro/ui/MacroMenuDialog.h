#pragma once
// The menu of a macro's MENU(: one row for each item with its description
// beside it; the chosen row's index (from 0), or -1 when cancelled.

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;

namespace vorn {

class MacroMenuDialog : public QDialog {
public:
    MacroMenuDialog(const std::vector<std::string>& items, const std::vector<std::string>& descriptions,
                    QWidget* parent = nullptr);
    QTreeWidget* list() const { return list_; }
    int chosenIndex() const;
    static int ask(const std::vector<std::string>& items, const std::vector<std::string>& descriptions);

private:
    QTreeWidget* list_ = nullptr;
};

}  // namespace vorn
