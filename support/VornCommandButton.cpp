/*
 * Holds one command and keeps the button's look in step with it. Commands come from setType, a
 * record or a drop, and the last two go through setType too, which also renews the "tag" property;
 * icon and tool tip are set separately by the record and drop paths. A drag that enters shows the
 * icon of the dragged command in advance, and leaving or declining the overwrite brings the
 * button's own icon back. A click ends in run, which sends the command.
 */
#include "support/VornCommandButton.h"

#include "platform/kit/AlertPanel.h"
#include "support/ResourceManager.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPixmap>

#include <cmath>

namespace vorn {

namespace {

constexpr int kTitleMargin = 15;

// May give null when there is no image, which showImage turns into an empty icon.
const QImage* dropImage(const VornCommandCell& cell) {
    ResourceManager& resources = ResourceManager::shared();
    if (cell.isBlank()) return resources.getImage(kBlankIconName);
    return resources.getIcon(cell.tag());
}

}  // namespace

VornCommandButton::VornCommandButton(QWidget* parent) : QPushButton(parent) {
    setText(QString());
    setProperty("tag", 0u);
    connect(this, &QPushButton::clicked, this, [this] { run(); });
}

void VornCommandButton::setType(std::uint32_t type, std::string action, std::optional<std::string> argument) {
    command_.setType(type, std::move(action), std::move(argument));
    setProperty("tag", uint(command_.tag()));
}

void VornCommandButton::setSendArg(std::optional<std::string> argument) {
    // The type word stays the same, so the "tag" property needs no update.
    command_.setType(command_.tag(), command_.sendAction(), std::move(argument));
}

CommandRecord VornCommandButton::writeCommandRecord() const {
    CommandRecord record;
    const QRect frame = geometry();
    record.frame = {float(frame.x()), float(frame.y()), float(frame.width()), float(frame.height())};
    record.type = command_.tag();
    // An empty button records only its frame and type word; action and argument keep the record's
    // defaults.
    if (record.type != 0) {
        record.action = command_.sendAction();
        record.argument = command_.sendArg();
    }
    return record;
}

void VornCommandButton::readCommandRecord(const CommandRecord& record) {
    const auto& [x, y, width, height] = record.frame;
    // Sizes are checked before rounding: a width of 0.4 would round to 0 and hide the button, so
    // such a frame is passed over.
    if (commandFrameIsUsable(record.frame) && width >= 1.0f && height >= 1.0f)
        setGeometry(int(std::lround(x)), int(std::lround(y)), int(std::lround(width)), int(std::lround(height)));
    // Comes before the return so that a record of type word 0 still empties the command, and
    // before showOwnIcon, which looks the icon up by the new tag.
    setType(record.type, record.action, record.argument);
    if (record.type == 0) return;
    showOwnIcon();
    const char* help = ResourceManager::shared().getHelp(record.type);
    setToolTip(help ? QString::fromUtf8(help) : QString());
}

void VornCommandButton::setTitle(const QString& title) {
    const QFontMetricsF metrics(font());
    QString fitted = title;
    while (!fitted.isEmpty() && metrics.horizontalAdvance(fitted) + kTitleMargin > width()) fitted.chop(1);
    // On a button 100 wide the text is cut until it measures 85 or less, and the dots are added
    // after that. If no character fits, the title is just the dots.
    if (fitted != title) fitted += QStringLiteral("...");
    setText(fitted);
}

void VornCommandButton::registerForDragging() { setAcceptDrops(true); }

bool VornCommandButton::performCommandDrop(const QMimeData& data) {
    const std::optional<VornCommandCell> cell = VornCommandCell::fromMimeData(data);
    if (!cell) return false;
    // An empty button takes the drop without asking.
    if (command_.tag() != 0 &&
        runAlert("Vorn", "Overwrite this function?", "OK", "Cancel") != AlertDefaultReturn) {
        // dragEnterEvent has already put the dragged command's icon on the button, so a refusal
        // must restore the old one.
        showOwnIcon();
        return false;
    }
    if (cell->isBlank()) {
        setType(0, {});
        setIcon(QIcon());
        setToolTip(QString());
    } else {
        setType(cell->tag(), cell->sendAction(), cell->sendArg());
        showImage(dropImage(*cell));
        const char* help = ResourceManager::shared().getHelp(command_.tag());
        setToolTip(help ? QString::fromUtf8(help) : QString());
    }
    update();
    // Called last, so the listener finds the new command, icon and tool tip in place.
    if (changed_) changed_();
    return true;
}

bool VornCommandButton::run() {
    // A run button with nothing chosen to run.
    if ((command_.tag() & kCommandArgumentBit) != 0 && !command_.sendArg()) return false;
    return command_.send(this);
}

// The data is parsed here once for the whole drag; dragMoveEvent accepts without looking, as Qt
// sends moves only after an accepted enter.
void VornCommandButton::dragEnterEvent(QDragEnterEvent* event) {
    const std::optional<VornCommandCell> cell = VornCommandCell::fromMimeData(*event->mimeData());
    if (!cell) {
        event->ignore();
        return;
    }
    showImage(dropImage(*cell));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VornCommandButton::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VornCommandButton::dragLeaveEvent(QDragLeaveEvent* event) {
    showOwnIcon();
    event->accept();
}

void VornCommandButton::dropEvent(QDropEvent* event) {
    if (performCommandDrop(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void VornCommandButton::showImage(const QImage* image) {
    setIcon(image ? QIcon(QPixmap::fromImage(*image)) : QIcon());
    // Each dimension is capped separately, leaving 4 points spare: a 48 by 48 image on a 40 by 30
    // button gets an icon size of 36 by 26.
    if (image) setIconSize(image->size().boundedTo(size() - QSize(4, 4)));
    update();
}

void VornCommandButton::showOwnIcon() { showImage(ResourceManager::shared().getIcon(command_.tag())); }

}  // namespace vorn
