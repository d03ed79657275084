/*
 * Builds the document window's widgets at fixed frames: the button bar on top, the tab view in the
 * middle and a strip with the address and mode labels at the bottom. The sheet area and the entry
 * field are siblings of the tab view, made after it so that they lie above it. Qt parents own the
 * widgets, and the returned struct only points at them. The Go to Cell dialog hangs on the window
 * itself, so deleting the central widget leaves it alone.
 */
#include "window/WorkbkMgrNib.h"

#include "support/VornCommandButton.h"
#include "view/InspectorView.h"
#include "view/TbEditView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace vorn {

namespace {

QPushButton* barButton(QWidget* bar, const char* title, int x) {
    auto* button = new QPushButton(QString::fromUtf8(title), bar);
    button->setGeometry(x, 6, 72, 35);
    // A click on the bar leaves the keyboard where it was, for instance in an entry field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

WorkbkMgrNib loadWorkbkMgrNib(QMainWindow& window) {
    WorkbkMgrNib nib;
    const int width = kWorkbkMgrNibFrame.width();
    const int height = kWorkbkMgrNibFrame.height();
    window.setGeometry(kWorkbkMgrNibFrame);

    nib.contentView = new QWidget(&window);
    nib.contentView->resize(width, height);
    window.setCentralWidget(nib.contentView);

    nib.topButtons = new QWidget(nib.contentView);
    nib.topButtons->setObjectName(QStringLiteral("topButtons"));
    nib.topButtons->setGeometry(0, 0, width, kButtonBarHeight);
    int x = 6;
    for (auto [slot, title] : {std::pair{&nib.helpButton, "Help"}, std::pair{&nib.inspectorButton, "Inspector"},
                               std::pair{&nib.toolButton, "Tools"}, std::pair{&nib.reportButton, "Report"},
                               std::pair{&nib.formulaButton, "Formula"}, std::pair{&nib.chartButton, "Chart"}}) {
        *slot = barButton(nib.topButtons, title, x);
        // 72 for the button and 4 for the gap: the six stand at 6, 82, 158, 234, 310 and 386, and
        // x ends at 462.
        x += 76;
    }
    // With x at 462 these stand at 474 and 550, set off from the row before them by a wider gap,
    // and end at 622 of the 680 width.
    for (auto [slot, left] : {std::pair{&nib.button1, x + 12}, std::pair{&nib.button2, x + 88}}) {
        *slot = new VornCommandButton(nib.topButtons);
        (*slot)->setGeometry(left, 6, 72, 35);
        (*slot)->setFocusPolicy(Qt::NoFocus);
    }

    const int tabTop = kButtonBarHeight;
    // 520 - 47 - 24 leaves 449.
    const int tabHeight = height - tabTop - kFieldStripHeight;
    nib.backView = new InspectorView(nib.contentView);
    nib.backView->setGeometry(0, tabTop, width, tabHeight);

    // The sheet area: the tab view's inside, above its row of tabs.
    nib.view = new QWidget(nib.contentView);
    // Top 49 and height 420 end the area at 469, while the tab view ends at 496; the 27 between
    // them are for the tabs.
    nib.view->setGeometry(4, tabTop + 2, width - 8, tabHeight - 29);

    nib.text = new TbEditView(nib.contentView);
    // Same corner and width as the sheet area, so at first it covers that area's top 22.
    nib.text->setGeometry(4, tabTop + 2, width - 8, 22);

    const int stripTop = height - kFieldStripHeight;
    nib.address = new QLabel(nib.contentView);
    nib.address->setObjectName(QStringLiteral("address"));
    nib.address->setGeometry(6, stripTop + 2, 140, kFieldStripHeight - 4);
    nib.address->setFrameShape(QFrame::StyledPanel);
    nib.modeName = new QLabel(nib.contentView);
    nib.modeName->setObjectName(QStringLiteral("modeName"));
    nib.modeName->setGeometry(152, stripTop + 2, 110, kFieldStripHeight - 4);
    nib.modeName->setFrameShape(QFrame::StyledPanel);

    auto* panel = new QDialog(&window);
    panel->setWindowTitle(QStringLiteral("Go to Cell"));
    nib.gotoText = new QLineEdit(panel);
    auto* layout = new QHBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Cell:"), panel));
    layout->addWidget(nib.gotoText);
    nib.gotoButton = new QPushButton(QStringLiteral("Go"), panel);
    nib.gotoButton->setDefault(true);
    layout->addWidget(nib.gotoButton);
    nib.gotoCellPanel = panel;
    return nib;
}

}  // namespace vorn
