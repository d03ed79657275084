#pragma once
// The general pasteboard over the system clipboard: a type X travels as the
// MIME type "application/x-vorn-X", the string type as text/plain in UTF-8,
// and a picture from another program (any image/* type) is seen as the
// TIFF type. What another process put on the clipboard is read from it as
// it stands; a declaration here replaces the clipboard's contents. The same
// conversion serves drags.

#include "platform/foundation/Pasteboard.h"

#include <memory>

class QMimeData;

namespace vorn {

// The pasteboard type of a MIME type, and back; empty for one that does not
// map.
std::string pasteboardTypeOfMime(const std::string& mime);
std::string mimeOfPasteboardType(const std::string& type);

// The data of the pasteboard as MIME data, in its declared order.
std::unique_ptr<QMimeData> mimeDataOf(const Pasteboard& board);

class ClipboardPasteboard : public Pasteboard {
public:
    ClipboardPasteboard();
    ~ClipboardPasteboard() override;

    void declareTypes(const std::vector<std::string>& types) override;
    std::vector<std::string> types() const override;
    bool setData(ByteBuffer data, const std::string& type) override;
    std::optional<ByteBuffer> dataForType(const std::string& type) const override;
    void releaseGlobally() override;

private:
    // Puts what is declared and given so far on the clipboard.
    void publish();
};

}  // namespace vorn
