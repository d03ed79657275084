/*
 * Carries a pasteboard over to the system clipboard and back. Writes go through the base class
 * first, then publish builds a whole new MIME object from types_ and data_. Reads ask the live
 * clipboard instead, so they may return what another program put there. Without an application
 * object there is no clipboard: publishing does nothing and reads find nothing.
 */
#include "platform/kit/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <algorithm>

namespace vorn {

namespace {

constexpr const char* kVornMimePrefix = "application/x-vorn-";
constexpr const char* kTextMime = "text/plain";

QClipboard* clipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

std::string pasteboardTypeOfMime(const std::string& mime) {
    const std::string prefix = kVornMimePrefix;
    // The size test keeps a bare prefix from naming an empty type; application/x-vorn-Foo gives
    // Foo.
    if (mime.rfind(prefix, 0) == 0 && mime.size() > prefix.size()) return mime.substr(prefix.size());
    // The second test accepts parameters, as in text/plain;charset=utf-8, without also taking a
    // longer subtype such as text/plainer.
    if (mime == kTextMime || mime.rfind("text/plain;", 0) == 0) return kStringPboardType;
    if (mime.rfind("image/", 0) == 0) return kTIFFPboardType;
    return {};
}

std::string mimeOfPasteboardType(const std::string& type) {
    if (type == kStringPboardType) return kTextMime;
    if (type.empty()) return {};
    return kVornMimePrefix + type;
}

namespace {

void addToMime(QMimeData& mime, const std::string& type, const ByteBuffer& data) {
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    // Text passes through QString, so bytes that are not valid UTF-8 come out as replacement
    // characters; other types keep their bytes unchanged.
    if (type == kStringPboardType) mime.setText(QString::fromUtf8(bytes));
    else mime.setData(QString::fromStdString(mimeOfPasteboardType(type)), bytes);
}

}  // namespace

std::unique_ptr<QMimeData> mimeDataOf(const Pasteboard& board) {
    auto mime = std::make_unique<QMimeData>();
    for (const std::string& type : board.types())
        if (const std::optional<ByteBuffer> data = board.dataForType(type)) addToMime(*mime, type, *data);
    return mime;
}

ClipboardPasteboard::ClipboardPasteboard() : Pasteboard(kGeneralPboardName) {}

ClipboardPasteboard::~ClipboardPasteboard() = default;

void ClipboardPasteboard::declareTypes(const std::vector<std::string>& types) {
    Pasteboard::declareTypes(types);
    publish();
}

bool ClipboardPasteboard::setData(ByteBuffer data, const std::string& type) {
    // Data the base class refuses leaves the clipboard as it was.
    if (!Pasteboard::setData(std::move(data), type)) return false;
    publish();
    return true;
}

void ClipboardPasteboard::releaseGlobally() {
    Pasteboard::releaseGlobally();
    if (QClipboard* board = clipboard()) board->clear();
}

void ClipboardPasteboard::publish() {
    QClipboard* board = clipboard();
    if (!board) return;
    // What this process declared, not what the clipboard holds now.
    auto mime = std::make_unique<QMimeData>();
    // A type declared but not yet given data is left out; it joins when setData brings its bytes
    // and publishes again.
    for (const std::string& type : types_) {
        const auto found = data_.find(type);
        if (found != data_.end()) addToMime(*mime, type, found->second);
    }
    // The clipboard takes ownership of the object and drops its former contents, hence a full
    // rebuild each time.
    board->setMimeData(mime.release());
}

std::vector<std::string> ClipboardPasteboard::types() const {
    QClipboard* board = clipboard();
    const QMimeData* mime = board ? board->mimeData() : nullptr;
    if (!mime) return {};
    std::vector<std::string> found;
    for (const QString& format : mime->formats()) {
        const std::string type = pasteboardTypeOfMime(format.toStdString());
        if (type.empty()) continue;
        // Several formats can map to one type, as image/png and image/bmp both give the TIFF type;
        // the first one found sets its place.
        if (std::find(found.begin(), found.end(), type) == found.end()) found.push_back(type);
    }
    return found;
}

std::optional<ByteBuffer> ClipboardPasteboard::dataForType(const std::string& type) const {
    QClipboard* board = clipboard();
    const QMimeData* mime = board ? board->mimeData() : nullptr;
    if (!mime) return std::nullopt;
    QByteArray bytes;
    if (type == kStringPboardType) {
        if (!mime->hasText()) return std::nullopt;
        bytes = mime->text().toUtf8();
    } else {
        const QString format = QString::fromStdString(mimeOfPasteboardType(type));
        if (!mime->hasFormat(format)) return std::nullopt;
        bytes = mime->data(format);
    }
    return ByteBuffer(bytes.begin(), bytes.end());
}

}  // namespace vorn
