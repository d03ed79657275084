#include "reports/ui/PaletteTag.h"

#include "reports/TagDragData.h"
#include "reports/ui/TbPaperView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace vorn {

namespace {

constexpr int kPlacedWidth = 90;
constexpr int kPlacedHeight = 20;

}  // namespace

PaletteTag::PaletteTag(int type, QWidget* parent)
    : QLabel(QString::fromStdString(tagCaption(type)), parent), type_(type) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setObjectName(QString::fromStdString(tagCaption(type)));
    setMargin(2);
    // A caption is never cut, however narrow its window.
    setMinimumSize(sizeHint());
}

QMimeData* PaletteTag::dragData() const {
    ReportTag tag;
    tag.type = type_;
    tag.mode = 1;
    // A placed tag starts wide enough for any kind's sample.
    const QSize size = sizeHint();
    tag.width = static_cast<float>(std::max(kPlacedWidth, size.width()));
    tag.height = static_cast<float>(std::max(kPlacedHeight, size.height()));
    tag.text = text().toStdString();
    const ByteBuffer bytes = writeTagDragData(tag);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-vorn-") + QString::fromLatin1(kTextTagPboardType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    return data;
}

void PaletteTag::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    pressAt_ = event->position().toPoint();
}

void PaletteTag::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    pressed_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    drag->setPixmap(grab());
    // The image hangs from the pointer by its lower-left corner, where the
    // dropped tag's origin lands.
    drag->setHotSpot(QPoint(0, height()));
    drag->exec(Qt::CopyAction);
}

}  // namespace vorn
