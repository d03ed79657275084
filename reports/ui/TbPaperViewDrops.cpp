#include "reports/ui/TbPaperView.h"

#include "platform/foundation/Log.h"
#include "reports/TagDragData.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace vorn {

namespace {

QString tagMimeType() { return QStringLiteral("application/x-vorn-") + QString::fromLatin1(kTextTagPboardType); }

bool acceptable(const QMimeData* data) {
    return data && (data->hasFormat(tagMimeType()) || data->hasUrls() || data->hasImage() ||
                    data->hasFormat(QStringLiteral("application/postscript")));
}

}  // namespace

void TbPaperView::dragEnterEvent(QDragEnterEvent* event) {
    // A drop is taken only as a copy.
    if (!acceptable(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TbPaperView::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptable(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TbPaperView::dropEvent(QDropEvent* event) {
    if (!acceptable(event->mimeData())) return;
    performDrop(event->mimeData(), toPage(event->position()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

bool TbPaperView::performDrop(const QMimeData* data, const QPointF& p) {
    if (!acceptable(data)) return false;
    finishEditing();
    page_.clearSelection();
    bool added = false;
    if (data->hasFormat(tagMimeType())) {
        const QByteArray bytes = data->data(tagMimeType());
        std::string error;
        std::optional<ReportTag> tag =
            readTagDragData(ByteBuffer(bytes.begin(), bytes.end()), &error);
        if (!tag) {
            vornLog("Dropped tag refused: %s", error.c_str());
        } else {
            // A placed tag shows its kind's sample; a Text tag keeps its text.
            tag->mode = 0;
            if (tag->type != kTagText) tag->text = tagSample(tag->type);
            tag->x = static_cast<float>(p.x());
            tag->y = static_cast<float>(p.y());
            page_.addToSelection(page_.addTag(*tag));
            added = true;
        }
    } else if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile()) continue;
            const QString path = url.toLocalFile();
            QImageReader reader(path);
            const QImage image = reader.read();
            if (image.isNull()) continue;  // no image: nothing is added
            ReportTag tag;
            tag.type = kTagImage;
            tag.mode = 0;
            tag.needsPath = true;
            tag.path = path.toStdString();
            tag.x = static_cast<float>(p.x());
            tag.y = static_cast<float>(p.y());
            tag.width = static_cast<float>(image.width());
            tag.height = static_cast<float>(image.height());
            images_[tag.path] = LoadedImage{true, image};
            page_.addToSelection(page_.addTag(tag));
            added = true;
        }
    }
    if (added) changed();
    update();
    setFocus(Qt::OtherFocusReason);
    return added;
}

}  // namespace vorn
