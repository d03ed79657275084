#pragma once
// The document window's interface, built in code: the window and the views
// its controller finds in place before it builds the sheet area. Frames are
// those a new window starts with; the controller moves and fills them.

#include <QRect>

class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QWidget;

namespace vorn {

class InspectorView;
class TbEditView;
class VornCommandButton;

struct WorkbkMgrNib {
    QWidget* contentView = nullptr;  // the window's central widget
    QWidget* view = nullptr;         // placeholder: its frame is the sheet area
    InspectorView* backView = nullptr;
    TbEditView* text = nullptr;
    QLabel* address = nullptr;
    QLabel* modeName = nullptr;
    QWidget* topButtons = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* inspectorButton = nullptr;
    QPushButton* toolButton = nullptr;
    QPushButton* reportButton = nullptr;
    QPushButton* formulaButton = nullptr;
    QPushButton* chartButton = nullptr;
    VornCommandButton* button1 = nullptr;
    VornCommandButton* button2 = nullptr;
    QWidget* gotoCellPanel = nullptr;
    QLineEdit* gotoText = nullptr;
    QPushButton* gotoButton = nullptr;  // the panel's default button
};

// The window's frame in the interface, before any saved frame or stagger.
inline constexpr QRect kWorkbkMgrNibFrame{320, 80, 680, 520};
inline constexpr int kButtonBarHeight = 47;
inline constexpr int kFieldStripHeight = 24;

// Builds the window's interface into window (its central widget and the
// views in it) and hands out the outlets.
WorkbkMgrNib loadWorkbkMgrNib(QMainWindow& window);

}  // namespace vorn
