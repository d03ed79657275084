/*
 * A small framed widget that holds files or typed data and lets them be dragged out or dropped in.
 * files_ and dataDictionary_ are the content, supportedTypes_ says which typed data may pass, and
 * image_ is what is painted and shown under the cursor. Going out, a press followed by enough
 * movement packs the content into mime data and starts a copy drag. Coming in, the enter event
 * checks the formats, the drop stores one of them, and the action callback is told afterwards.
 */
#include "datatools/ui/DragWell.h"

#include "platform/foundation/Log.h"
#include "platform/kit/ResourceLocator.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QUrl>

#include <algorithm>

namespace vorn {

namespace {

const QString kFilesType = QStringLiteral("text/uri-list");
// Typed data travels under this prefix: the type "entity" becomes "application/x-vorn-entity", and
// takeDrop cuts the prefix off again.
const QString kPrefix = QStringLiteral("application/x-vorn-");

QImage standIn(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
}

QImage fileIcon(const std::vector<std::string>& paths) {
    if (paths.size() == 1 && QFileInfo(QString::fromStdString(paths.front())).isDir())
        return standIn(QStyle::SP_DirIcon);
    // A single folder has been handled above, so one path here is a file and several share the
    // closed folder icon.
    return standIn(paths.size() == 1 ? QStyle::SP_FileIcon : QStyle::SP_DirClosedIcon);
}

}  // namespace

DragWell::DragWell(QWidget* parent) : QWidget(parent) {
    // Qt delivers drag and drop events only to widgets that accept drops.
    setAcceptDrops(true);
    setMinimumSize(48, 48);
    emptyDragData();
}

QString DragWell::mimeTypeFor(const std::string& pasteboardType) {
    return kPrefix + QString::fromStdString(pasteboardType);
}

QImage DragWell::namedImage(const std::string& name) {
    // An image file among the resources wins; the style's icons serve only when it is absent or
    // cannot be read.
    if (const auto path = resourcePath(name + ".png")) {
        QImage image(QString::fromStdString(path->string()));
        if (!image.isNull()) return image;
    }
    if (name == "entity") return standIn(QStyle::SP_FileDialogDetailedView);
    if (name == "attribute") return standIn(QStyle::SP_FileDialogListView);
    QImage blank(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before it can serve as a blank.
    blank.fill(Qt::transparent);
    return blank;
}

void DragWell::setSupportedTypes(const std::vector<std::string>& types) {
    // An empty list keeps the types already set rather than clearing them.
    if (!types.empty()) supportedTypes_ = types;
    acceptsFiles_ = false;
}

void DragWell::setSupportedTypesPlusFile(const std::vector<std::string>& types) {
    if (!types.empty()) supportedTypes_ = types;
    acceptsFiles_ = true;
}

bool DragWell::supports(const std::string& type) const {
    return std::find(supportedTypes_.begin(), supportedTypes_.end(), type) != supportedTypes_.end();
}

void DragWell::setFilename(const std::string& path) { setFilenames(path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path}); }

void DragWell::setFilenames(const std::vector<std::string>& paths) {
    // With no types left, a drag out carries the files alone, and dragDataForType returns nothing
    // until types are set again.
    supportedTypes_.clear();
    acceptsFiles_ = true;
    files_ = paths;
    image_ = paths.empty() ? namedImage("blankIcon") : fileIcon(paths);
    update();
}

void DragWell::emptyDragData() {
    files_.clear();
    dataDictionary_.clear();
    image_ = namedImage("blankIcon");
}

void DragWell::clear() {
    emptyDragData();
    update();
}

void DragWell::setDragData(const QByteArray& data, const std::string& type) {
    // makeMimeData offers only supported types, so the type is added here or the data would never
    // leave the well.
    if (!supports(type)) supportedTypes_.push_back(type);
    dataDictionary_[type] = data;
}

QByteArray DragWell::dragDataForType(const std::string& type) const {
    if (!supports(type)) return {};
    const auto it = dataDictionary_.find(type);
    return it == dataDictionary_.end() ? QByteArray() : it->second;
}

void DragWell::setImage(const QImage& image) {
    image_ = image;
    update();
}

// The caller owns the result; mouseMoveEvent passes it to QDrag, which takes it over.
QMimeData* DragWell::makeMimeData() const {
    auto* data = new QMimeData;
    for (const std::string& type : supportedTypes_) {
        const auto it = dataDictionary_.find(type);
        if (it == dataDictionary_.end()) {
            vornLog("internal error: pasteboard write failed for type [%s]", type.c_str());
            // A type without data is logged and left out; the remaining types and the files still
            // go.
            continue;
        }
        data->setData(mimeTypeFor(type), it->second);
    }
    if (!files_.empty()) {
        QList<QUrl> urls;
        for (const std::string& path : files_) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        data->setUrls(urls);
    }
    return data;
}

bool DragWell::canTake(const QMimeData* data) const {
    if (!data) return false;
    if (data->hasFormat(kFilesType)) return true;
    for (const std::string& type : supportedTypes_)
        if (data->hasFormat(mimeTypeFor(type))) return true;
    return false;
}

bool DragWell::takeDrop(const QMimeData* data) {
    if (!data) return false;
    // The first usable format in the order the source lists them is taken and the rest are
    // ignored, so one drop changes either the files or one type's data.
    for (const QString& format : data->formats()) {
        if (format == kFilesType) {
            files_.clear();
            for (const QUrl& url : data->urls())
                if (url.isLocalFile()) files_.push_back(url.toLocalFile().toStdString());
            image_ = files_.empty() ? namedImage("blankIcon") : fileIcon(files_);
        } else if (format.startsWith(kPrefix) && supports(format.mid(kPrefix.size()).toStdString())) {
            dataDictionary_[format.mid(kPrefix.size()).toStdString()] = data->data(format);
        } else {
            continue;
        }
        update();
        // The callback runs last, so it finds the new content in place. Typed data leaves the
        // image as it was, and the callback can set another with setImage.
        if (action_) action_(this);
        return true;
    }
    return false;
}

void DragWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.frameShape = QFrame::Panel;
    frame.state |= QStyle::State_Sunken;
    frame.lineWidth = 2;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    // The inset equals the frame's line width, and the clip keeps a large image off the frame. In
    // a well of 48 by 48 the inner area is 44 wide, so an image of 32 starts at 2 + (44 - 32) / 2
    // = 8.
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    painter.setClipRect(inner);
    if (!image_.isNull()) {
        const QPoint origin(inner.x() + (inner.width() - image_.width()) / 2,
                            inner.y() + (inner.height() - image_.height()) / 2);
        painter.drawImage(origin, image_);
    }
}

void DragWell::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    pressAt_ = event->position().toPoint();
}

void DragWell::mouseDoubleClickEvent(QMouseEvent* event) {
    for (const std::string& path : files_) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    // Qt sends a double click in place of the second press, so it is passed on as a press to let a
    // drag start from it.
    mousePressEvent(event);
}

void DragWell::mouseMoveEvent(QMouseEvent* event) {
    // Small movements do not count as a drag. With a start distance of 10, moving 6 across and 3
    // down gives 9 and nothing happens.
    if (!pressed_ || (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag runs, so one press starts at most one drag.
    pressed_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(makeMimeData());
    if (!image_.isNull()) drag->setPixmap(QPixmap::fromImage(image_));
    // exec returns only when the drag is over, and the events of the drag arrive meanwhile. The
    // flag lets dragEnterEvent recognise the well's own drag during that time.
    dragging_ = true;
    drag->exec(Qt::CopyAction);
    dragging_ = false;
}

void DragWell::dragEnterEvent(QDragEnterEvent* event) {
    // A drag the well started itself is refused.
    if (dragging_ || event->source() == this || !canTake(event->mimeData())) {
        event->ignore();
        return;
    }
    // The action is set to copy so that the source is not asked to give up its data.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragWell::dropEvent(QDropEvent* event) {
    // takeDrop both tests and stores, so a drop is accepted only once its content is in the well.
    if (event->source() == this || !takeDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace vorn
