/*
 * Builds the row of inspector buttons from one table and sends the matching command when a button
 * is pressed. The table's order fixes the order of buttons_, so one index serves both. A press
 * does not decide what is lit: it undoes Qt's own toggle and sends the command, and the lit button
 * changes through selectCellWithTag, which the page selection code calls.
 */
#include "panels/InspectorMatrix.h"

#include "panels/FrontWorkbookCommand.h"
#include "support/ResourceManager.h"
#include "support/ToolTipView.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

namespace vorn {

namespace {

constexpr std::uint32_t kFrontWorkbookBit = 0x01000000u;
// Also the step between tool tip covers: with zero margins and spacing, the button at index 2 and
// its cover both start at x = 80.
constexpr int kButtonSize = 40;

}  // namespace

const std::vector<InspectorButtonInfo>& inspectorButtons() {
    static const std::vector<InspectorButtonInfo> buttons = {
        {0x010000DF, "cellStyleInspector:", "Cell Format Inspector"},
        {0x01000062, "globalFormatInspector:", "Sheet Inspector"},
        {0x01000035, "labelInspector:", "Label Inspector"},
        {0x01000067, "graphInspector:", "Chart Inspector"},
        {0x0100006A, "layerInspector:", "Layer Inspector"},
        {0x01000055, "queryInspector:", "Query Inspector"},
        {0x010000A1, "extractInspector:", "Extract Inspector"},
        {0x01000056, "scenarioInspector:", "Scenario Inspector"},
        {0x01000086, "eventInspector:", nullptr},
    };
    return buttons;
}

InspectorMatrix::InspectorMatrix(QWidget* parent) : TbMatrix(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    ResourceManager& resources = ResourceManager::shared();
    const auto& infos = inspectorButtons();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setFixedSize(kButtonSize, kButtonSize);
        // The eventInspector: entry has a null title, so the pointer is tested first.
        VornCommandCell command(infos[i].title ? infos[i].title : "");
        command.setType(infos[i].tag, infos[i].command);
        addCell(button, std::move(command));
        if (const QImage* icon = resources.getIcon(infos[i].tag)) button->setIcon(QPixmap::fromImage(*icon));
        // The page's own command decides which button is on.
        connect(button, &QToolButton::clicked, this, [this, i] { press(i); });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    layout()->activate();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        auto* tip = new ToolTipView(QRect(int(i) * kButtonSize, 0, kButtonSize, kButtonSize), this);
        tip->setToolTip(toolTipForTag(infos[i].tag));
        tip->raise();
    }
}

// Looks the button up before touching anything, so an unknown tag leaves the row as it was.
// setChecked does not emit clicked, so lighting a button here sends no command.
bool InspectorMatrix::selectCellWithTag(std::uint32_t tag) {
    QToolButton* chosen = buttonWithTag(tag);
    if (!chosen) return false;
    for (QToolButton* button : buttons_) button->setChecked(button == chosen);
    return true;
}

std::uint32_t InspectorMatrix::selectedTag() const {
    for (QToolButton* button : buttons_)
        if (button->isChecked()) return button->property("tag").toUInt();
    return 0;
}

int InspectorMatrix::numberOn() const {
    int on = 0;
    for (QToolButton* button : buttons_) on += button->isChecked() ? 1 : 0;
    return on;
}

// Compares the dynamic property "tag", which reads as 0 on a button that lacks it.
QToolButton* InspectorMatrix::buttonWithTag(std::uint32_t tag) const {
    for (QToolButton* button : buttons_)
        if (button->property("tag").toUInt() == tag) return button;
    return nullptr;
}

void InspectorMatrix::setMatrixEnabled(bool enabled) { setEnabled(enabled); }

void InspectorMatrix::press(std::size_t index) {
    // The click toggled the button; which button is on is its command's to say.
    QToolButton* button = buttons_[index];
    // A click on an unlit button has already turned it on; this turns it off before the command is
    // sent, so if the command selects no page the row looks as it did before.
    button->setChecked(!button->isChecked());
    sendToFrontWorkbook(inspectorButtons()[index].command, button);
}

}  // namespace vorn
