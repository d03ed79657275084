/*
 * Shows a font as text drawn in that font and moves fonts by drag and drop as MIME data made from
 * a FontDragRecord. A drop runs from dropEvent() through acceptDrop() and fontOfMimeData() to
 * acceptFont(), which stores the font, tells the linked panel and then runs the action. Outgoing,
 * mousePressEvent() notes a point and mouseMoveEvent() calls dragFont() once the pointer has moved
 * far enough. With a panel linked, font() reads that panel, so painting, text placement and
 * dragging follow it and not theFont_.
 */
#include "panels/FontWell.h"

#include "engine/FontProvider.h"
#include "engine/TbColor.h"
#include "panels/FontWellLayout.h"
#include "panels/PanelDrag.h"
#include "panels/TbFontPanel.h"
#include "platform/dps/PostScriptFonts.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/ScreenPainting.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

namespace {

QString fontMime() { return QString::fromStdString(mimeOfPasteboardType(kTbFontPboardType)); }

// Adds up one width per byte, each byte taken as a character code from 0 to 255; unsigned char
// keeps codes above 127 from turning negative. A font the provider does not find measures 0.
float textWidthOf(const FontDragRecord& font, const std::string& text) {
    const FontHandle* handle = FontProvider::current().fontNamed(font.postScriptName, float(font.size));
    if (!handle) return 0.0f;
    float width = 0.0f;
    for (unsigned char c : text) width += handle->widthOf(char32_t(c));
    return width;
}

}  // namespace

std::unique_ptr<QMimeData> fontMimeData(const FontDragRecord& font) {
    auto data = std::make_unique<QMimeData>();
    const ByteBuffer bytes = fontDragData(font);
    data->setData(fontMime(), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return data;
}

std::optional<FontDragRecord> fontOfMimeData(const QMimeData& data) {
    if (!data.hasFormat(fontMime())) return std::nullopt;
    const QByteArray bytes = data.data(fontMime());
    return fontFromDragData(ByteBuffer(bytes.begin(), bytes.end()));
}

void dragFont(const FontDragRecord& font, QWidget* view, QPoint at) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed to the drag.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, 15, 15);
        painter.setFont(postScriptQFont(font.postScriptName, font.size));
        painter.drawText(QPointF(2, 13), QStringLiteral("f"));
    }
    startPanelDrag(view, fontMimeData(font), image, at);
}

FontWell::FontWell(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setMinimumSize(60, 20);
}

FontDragRecord FontWell::font() const { return fontObj_ ? fontObj_->sampleFont() : theFont_; }

void FontWell::setFont(const FontDragRecord& font) {
    theFont_ = font;
    update();
}

void FontWell::acceptFont(const FontDragRecord& font) {
    setFont(font);
    if (fontObj_) fontObj_->selectSampleFont(font);
    if (action_) action_(*this);
}

bool FontWell::acceptDrop(const QMimeData& data) {
    const std::optional<FontDragRecord> font = fontOfMimeData(data);
    if (!font) return false;
    acceptFont(*font);
    return true;
}

QPointF FontWell::textOrigin() const {
    const FontDragRecord shown = font();
    const std::string text = fontWellText(shown.postScriptName, shown.size);
    const VPoint at = fontWellTextOrigin(width(), height(), textWidthOf(shown, text), shown.size);
    return {at.x, at.y};
}

void FontWell::paintEvent(QPaintEvent* event) {
    {
        // Qt allows one active painter on a widget, so this one ends with its block, before the
        // DPS drawing begins.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().dark().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Without a DPS context the well shows only its white ground and frame.
    if (!dpsc) return;
    paintDirtyRectThroughDps(*this, *event, [this](const VRect&) {
        const FontDragRecord shown = font();
        const FontHandle* handle = FontProvider::current().fontNamed(shown.postScriptName, float(shown.size));
        if (!handle) return;
        const std::string text = fontWellText(shown.postScriptName, shown.size);
        const QPointF at = textOrigin();
        dpsc->gsave();
        // A 60 by 20 well clips to 56 by 16 from (2, 2), so a long name is cut off and does not
        // run over the frame.
        dpsc->rectclip(2, 2, float(width() - 4), float(height() - 4));
        dpsc->setcolor(kBlackColorWord);
        dpsc->setfont(handle, 1);
        // The origin is the top of the text; the baseline lies a cap height below.
        dpsc->showAt(text.c_str(), float(at.x()), float(at.y() + handle->capHeight()));
        dpsc->grestore();
        dpsc->flush();
    });
}

void FontWell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedAt_ = event->position().toPoint();
}

void FontWell::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    if ((at - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    // The point is copied and cleared before the drag starts, so later moves of the same press
    // start no second one.
    const QPoint start = *pressedAt_;
    pressedAt_.reset();
    dragFont(font(), this, start);
}

void FontWell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The first press of the double click left its point set, as no release handler clears it;
    // without this reset a move with the button still down could start a drag.
    pressedAt_.reset();
    TbFontPanel& panel = TbFontPanel::sharedFontPanel();
    panel.show();
    panel.raise();
}

void FontWell::dragEnterEvent(QDragEnterEvent* event) {
    // Only the format is looked at here; the record itself is checked at the drop, which is
    // ignored when it does not read.
    if (event->mimeData()->hasFormat(fontMime())) event->acceptProposedAction();
}

void FontWell::dropEvent(QDropEvent* event) {
    if (acceptDrop(*event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

}  // namespace vorn
