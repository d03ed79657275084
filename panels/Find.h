#pragma once
// The program's one Find panel ("Find.nib"): a search text, four switches
// (ignore case, search contents, search values, match numbers), a choice of
// range and of order, and Next and Previous. The panel does not search: Next
// and Previous send findNext: and findPrevious: to the front workbook, which
// asks the panel for its settings. Made on first opening and kept, with its
// settings, until the program ends; nothing of it goes to the user defaults.

#include <QWidget>

#include <string>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vorn {

class Find : public QWidget {
public:
    // What the workbook's search reads: scope 0 the whole sheet, else the
    // selection; order 0 along rows, else down columns.
    struct SearchInfo {
        std::string find;
        int ignoreCase = 0;
        int contents = 0;
        int value = 0;
        int numberMatch = 0;
        int scope = 0;
        int order = 0;
    };

    // Makes the panel on first use, then brings it front with the search
    // text selected.
    static Find& openFind();
    // Null until first opened.
    static Find* existing();
    // For tests: drops the shared panel.
    static void destroyShared();

    void openPanel();
    void next();
    void previous();
    SearchInfo getSearchInfoScope() const;

    QLineEdit* findField() const { return find_; }
    QCheckBox* ignoreCaseSwitch() const { return ignoreCase_; }
    QCheckBox* contentsSwitch() const { return cellContents_; }
    QCheckBox* valueSwitch() const { return cellValue_; }
    QCheckBox* numberMatchSwitch() const { return numberMatch_; }
    QButtonGroup* searchRange() const { return searchRange_; }
    QButtonGroup* searchOrder() const { return searchOrder_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* previousButton() const { return previous_; }

private:
    Find();
    void send(const char* command);

    QLineEdit* find_ = nullptr;
    QCheckBox* ignoreCase_ = nullptr;
    QCheckBox* cellContents_ = nullptr;
    QCheckBox* cellValue_ = nullptr;
    QCheckBox* numberMatch_ = nullptr;
    QButtonGroup* searchRange_ = nullptr;
    QButtonGroup* searchOrder_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
};

}  // namespace vorn
