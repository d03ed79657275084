/*
 * Recognises what a drop carries by testing its formats in a fixed order, the program's own types
 * before plain text, colours and files. The first format present decides: its data is decoded and
 * handed to the matching method of the view. The result tells whether the drop was taken.
 * Installing the routine makes sheet views use it.
 */
#include "window/SheetDrops.h"

#include "document/RangePaste.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "panels/ColorDragData.h"
#include "panels/FontDragData.h"
#include "panels/FontWell.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "support/VornCommandCell.h"
#include "view/SheetView.h"

#include <QColor>
#include <QFont>
#include <QMimeData>
#include <QUrl>

#include <optional>

namespace vorn {

namespace {

// Pasteboard types are looked up in Qt's drag data under their MIME names, so tests and reads must
// both go through this.
QString mimeOf(const char* pasteboardType) { return QString::fromStdString(mimeOfPasteboardType(pasteboardType)); }

ByteBuffer bytesOf(const QMimeData& data, const char* pasteboardType) {
    const QByteArray bytes = data.data(mimeOf(pasteboardType));
    return ByteBuffer(bytes.begin(), bytes.end());
}

// Beeps and gives false in one step, for data that announces a type but cannot be decoded.
bool refuse() {
    doBeep();
    return false;
}

}  // namespace

QByteArray shapeDragData(int shape) {
    // Made unsigned so that the shifts below are well defined for a negative shape too.
    const auto word = static_cast<std::uint32_t>(shape);
    QByteArray bytes;
    // The lowest byte goes first whatever the machine's own order: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) bytes.append(char((word >> (8 * i)) & 0xff));
    return bytes;
}

bool takeSheetDrop(SheetView& view, const QMimeData& data, const QPoint& windowPoint) {
    // Once a format is present, bad data ends the drop with a refusal; the kinds further down are
    // not tried.
    if (data.hasFormat(QString::fromLatin1(commandMimeType()))) {
        const std::optional<VornCommandCell> command = VornCommandCell::fromMimeData(data);
        if (!command) return refuse();
        // A command without an argument reaches the view with an empty string.
        view.acceptCommand(command->title(), command->tag(), command->sendAction(), command->sendArg().value_or(""),
                           windowPoint);
        return true;
    }
    if (data.hasFormat(mimeOf(kTbShapePboardType))) {
        const std::optional<int> shape = shapeFromDragData(bytesOf(data, kTbShapePboardType));
        if (!shape) return refuse();
        view.acceptShape(*shape, windowPoint);
        return true;
    }
    if (data.hasFormat(mimeOf(kTbColorPboardType))) {
        const std::optional<ColorWord> color = colorFromDragData(bytesOf(data, kTbColorPboardType));
        if (!color) return refuse();
        view.acceptTbColor(*color, windowPoint);
        return true;
    }
    if (data.hasFormat(mimeOf(kTbPatternPboardType))) {
        const std::optional<int> pattern = patternFromDragData(bytesOf(data, kTbPatternPboardType));
        if (!pattern) return refuse();
        view.acceptPattern(*pattern, windowPoint);
        return true;
    }
    if (data.hasFormat(mimeOf(kTbFontPboardType))) {
        const std::optional<FontDragRecord> record = fontOfMimeData(data);
        if (!record) return refuse();
        QFont font(QString::fromStdString(record->postScriptName));
        font.setPointSizeF(record->size);
        view.acceptFont(font, windowPoint);
        return true;
    }
    // Qt can report text for a list of URLs as well, so without the second test dropped files
    // would be pasted as text.
    if (data.hasText() && !data.hasUrls()) {
        Sheet* sheet = view.sheet();
        if (!sheet) return false;
        CellAddress start, end;
        // Text goes to the current range, not to the cell under the pointer.
        view.getCurrentRange(start, end);
        pasteText(*sheet, start, end, data.text().toStdString());
        return true;
    }
    if (data.hasColor()) {
        view.acceptColor(qvariant_cast<QColor>(data.colorData()), windowPoint);
        return true;
    }
    // Each URL that is not a local file beeps and is skipped while the rest go on. If none is
    // local, acceptFiles still gets the empty list and decides the result.
    if (data.hasUrls()) {
        std::vector<std::string> paths;
        for (const QUrl& url : data.urls()) {
            if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
            else doBeep();
        }
        return view.acceptFiles(paths, windowPoint);
    }
    return false;
}

void installSheetDrops() { setSheetDropRoutine(&takeSheetDrop); }

}  // namespace vorn
