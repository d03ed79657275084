/*
 * Shows a packed colour word and lets the user change it by dropping data on it or through one
 * colour dialog shared between wells. Both ways end in setTbColor, which stores the word and
 * repaints, followed by sendAction, which tells the host. The setters alone don't call the action,
 * so a host can set the colour without hearing its own change. The dialog finds its target through
 * dialogWell, which activate points at the well in use.
 */
#include "panels/TbColorWell.h"

#include "panels/ColorDragData.h"
#include "panels/PanelDrag.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/ScreenPainting.h"

#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace vorn {

namespace {

// Also the strip where a press opens the dialog. The constructor's minimum size of 24 by 24 leaves
// an 8 by 8 interior inside it.
constexpr int kBorder = 8;

// The QPointer becomes null when its well is destroyed, so a later colour change in the dialog
// finds no well instead of a dangling pointer.
QPointer<TbColorWell>& dialogWell() {
    static QPointer<TbColorWell> well;
    return well;
}

QString mimeOf(const char* type) { return QString::fromStdString(mimeOfPasteboardType(type)); }

std::optional<ColorWord> colorOfMime(const QMimeData& data, const char* type) {
    const QByteArray bytes = data.data(mimeOf(type));
    return colorFromDragData(ByteBuffer(bytes.begin(), bytes.end()));
}

// Gives no value when patternFromDragData refuses the bytes, which acceptDrop turns into a refused
// drop.
std::optional<int> patternOfMime(const QMimeData& data) {
    const QByteArray bytes = data.data(mimeOf(kTbPatternPboardType));
    return patternFromDragData(ByteBuffer(bytes.begin(), bytes.end()));
}

// Carries the colour alone; the word's fill pattern is lost.
QColor qColorOf(ColorWord word) {
    const RGBAColor c = TbColorConvertTo(word);
    return QColor::fromRgbF(c.red, c.green, c.blue);
}

}  // namespace

// The pattern number kFillPatternCount itself is still kept; only higher ones are dropped. The
// caller's word is passed by value, so a well keeps its number for dragging.
ColorWord drawableColorWord(ColorWord word) {
    return int(getPatternOnly(word)) > kFillPatternCount ? getColorOnly(word) : word;
}

TbColorWell::TbColorWell(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setMinimumSize(2 * kBorder + 8, 2 * kBorder + 8);
}

TbColorWell::~TbColorWell() = default;

void TbColorWell::setTbColor(ColorWord word) {
    tbcolor_ = word;
    update();
}

void TbColorWell::setColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    // Converted to RGB first because a QColor may be held in another model, such as HSV. The
    // colour's own alpha is ignored.
    setTbColor(TbColorConvertFrom(RGBAColor{float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), 1.0f, true}));
}

void TbColorWell::setPattern(int pattern) { setTbColor(combinePattern(tbcolor_, pattern)); }

QRect TbColorWell::innerRect() const { return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder); }

// The first format present decides: if its data turns out bad, the drop is refused without trying
// the others. The word is changed only after the data has been checked, so a refusal leaves it
// untouched and sends no action.
bool TbColorWell::acceptDrop(const QMimeData& data) {
    if (data.hasColor()) {
        const QColor color = qvariant_cast<QColor>(data.colorData());
        if (!color.isValid()) return false;
        setColor(color);
    } else if (data.hasFormat(mimeOf(kTbPatternPboardType))) {
        const std::optional<int> pattern = patternOfMime(data);
        if (!pattern) return false;
        setPattern(*pattern);
    } else if (data.hasFormat(mimeOf(kTbColorPboardType))) {
        const std::optional<ColorWord> word = colorOfMime(data, kTbColorPboardType);
        if (!word) return false;
        setTbColor(*word);
    } else {
        return false;
    }
    sendAction();
    return true;
}

std::unique_ptr<QMimeData> TbColorWell::dragData() const {
    auto data = std::make_unique<QMimeData>();
    const ByteBuffer bytes = colorDragData(tbcolor_);
    data->setData(mimeOf(kTbColorPboardType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return data;
}

QColorDialog& TbColorWell::sharedColorDialog() {
    static QPointer<QColorDialog> dialog;
    if (!dialog) {
        dialog = new QColorDialog();
        dialog->setOption(QColorDialog::NoButtons);
        dialog->setModal(false);
        // Connected once, when the dialog is made. The handler looks up the well at each change,
        // so the one connection serves whichever well is active. With no buttons to confirm a
        // choice, every change takes effect at once.
        QObject::connect(dialog, &QColorDialog::currentColorChanged, dialog, [](const QColor& color) {
            if (TbColorWell* well = dialogWell()) {
                well->setColor(color);
                well->sendAction();
            }
        });
    }
    return *dialog;
}

TbColorWell* TbColorWell::activeWell() { return dialogWell(); }

void TbColorWell::activate() {
    QColorDialog& dialog = sharedColorDialog();
    // setCurrentColor can emit currentColorChanged. With a well still attached, that would run
    // setColor, which clears the fill pattern, and send an action; a previously active well would
    // also take on this one's colour.
    dialogWell() = nullptr;  // showing this well's colour is no change of it
    dialog.setCurrentColor(qColorOf(tbcolor_));
    dialogWell() = this;
    dialog.show();
    dialog.raise();
}

void TbColorWell::sendAction() {
    if (action_) action_(*this);
}

void TbColorWell::paintEvent(QPaintEvent* event) {
    {
        // The block ends this painter before the drawing through dpsc starts on the same widget.
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().dark().color());
        // drawRect's outline reaches one pixel past the rectangle's size, so the -1 keeps the
        // right and bottom lines inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (dialogWell() == this) painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
    if (!dpsc) return;
    paintDirtyRectThroughDps(*this, *event, [this](const VRect&) {
        const QRect inner = innerRect();
        dpsc->setcolor(kWhiteColorWord);
        dpsc->rectfill(QRectF(inner));
        // The white fill above lies under the pattern.
        dpsc->setcolor(drawableColorWord(tbcolor_));
        dpsc->rectfill(QRectF(inner));
        dpsc->flush();
    });
}

void TbColorWell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (!innerRect().contains(at)) {
        activate();
        return;
    }
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.fill(qColorOf(tbcolor_));
    startPanelDrag(this, dragData(), image, QPoint(8, 8));
}

void TbColorWell::dragEnterEvent(QDragEnterEvent* event) {
    // Only the formats are looked at here; the bytes are checked on the drop, so a drag let in now
    // can still be refused.
    const QMimeData* data = event->mimeData();
    if (data->hasColor() || data->hasFormat(mimeOf(kTbPatternPboardType)) ||
        data->hasFormat(mimeOf(kTbColorPboardType)))
        event->acceptProposedAction();
}

void TbColorWell::dropEvent(QDropEvent* event) {
    if (acceptDrop(*event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

}  // namespace vorn
