/*
 * Decides which drags the page takes and turns a drop into a font change or new tags. The drag
 * events share one test of the data, and dropEvent converts the pointer to page points before
 * handing over to performDrop. There, well data is handled first and returns early without
 * touching the selection; a text tag or a list of files instead replaces the selection with what
 * was added. Pictures read here also go into the cache that imageFor uses for painting.
 */
#include "reports/ui/TbPaperView.h"

#include "panels/ColorDragData.h"
#include "panels/FontDragData.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "reports/TagDragData.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace vorn {

namespace {

QString tagMimeType() { return QStringLiteral("application/x-vorn-") + QString::fromLatin1(kTextTagPboardType); }
QString mimeOf(const char* type) { return QString::fromStdString(mimeOfPasteboardType(type)); }

// Wells' drags, dropped on a tag.
bool fromWell(const QMimeData* data) {
    return data->hasFormat(mimeOf(kTbFontPboardType)) || data->hasFormat(mimeOf(kTbColorPboardType)) ||
           data->hasFormat(mimeOf(kTbPatternPboardType));
}

bool acceptable(const QMimeData* data) {
    return data && (data->hasFormat(tagMimeType()) || data->hasUrls() || data->hasImage() || fromWell(data) ||
                    data->hasFormat(QStringLiteral("application/postscript")));
}

}  // namespace

// Qt sends no further move or drop events for a drag that is not accepted here.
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
    if (fromWell(data)) {
        // A font becomes the tag font of the text tag it lands on; the
        // tags keep no colours, so colours and patterns change nothing.
        PageTag* item = page_.tagWithId(page_.tagAt(p.x(), p.y()));
        const QByteArray bytes = data->data(mimeOf(kTbFontPboardType));
        // Colour and pattern drags carry no font data, so the empty byte array is what turns them
        // away. Image tags have no text to set in a font.
        if (!item || item->tag.isImage() || bytes.isEmpty()) return false;
        const std::optional<FontDragRecord> font = fontFromDragData(ByteBuffer(bytes.begin(), bytes.end()));
        if (!font) return false;
        // drawTag uses the name and size only while hasFont is set; otherwise it falls back to
        // 12-point Helvetica.
        item->tag.hasFont = true;
        item->tag.fontName = font->postScriptName;
        item->tag.fontSize = static_cast<float>(font->size);
        changed();
        update();
        return true;
    }
    // Cleared before anything is added, so that afterwards just the new tags are selected, ready
    // to be moved or nudged together.
    page_.clearSelection();
    bool added = false;
    if (data->hasFormat(tagMimeType())) {
        const QByteArray bytes = data->data(tagMimeType());
        std::string error;
        std::optional<ReportTag> tag =
            readTagDragData(ByteBuffer(bytes.begin(), bytes.end()), &error);
        if (!tag) {
            // A refused tag leaves added false, so the owner is not told of a change.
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
            // One image pixel becomes one page point: a picture of 300 by 200 pixels gets a frame
            // of 300 by 200 points. Several files dropped together share the same position.
            tag.width = static_cast<float>(image.width());
            tag.height = static_cast<float>(image.height());
            // Storing the decoded picture spares the first repaint a second read. It also replaces
            // an earlier entry for the path, including one remembered as unreadable.
            images_[tag.path] = LoadedImage{true, image};
            page_.addToSelection(page_.addTag(tag));
            added = true;
        }
    }
    // One notice covers the whole drop, however many files it brought.
    if (added) changed();
    update();
    setFocus(Qt::OtherFocusReason);
    return added;
}

}  // namespace vorn
