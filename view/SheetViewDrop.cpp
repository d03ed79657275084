// Drops on the sheet that make objects: shapes and command buttons at the
// drop point (undoable) and image files (one object each readable image).
// The undo records keep the new object's number and the sheet point, so an
// undo after scrolling still removes that object and no other. The dragged
// data itself is read by the routine the window layer installs.

#include "view/SheetView.h"

#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/FontProvider.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/GraphInspectorHook.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>

namespace vorn {

namespace {

// One routine serves every sheet view. While it is null, the drag and drop events go to QWidget's
// own handlers.
SheetDropRoutine dropRoutine = nullptr;

// Bit 27 of a command's type word. acceptCommand reads it as a request to clear the button under
// the drop instead of making a new one.
constexpr std::uint32_t kEmptyCommandBit = 0x8000000u;
// A button's height and its least width; placeCommand's 27 is half of it.
constexpr double kButtonSide = 54.0;
constexpr float kButtonTitleSize = 9.0f;
// Larger files and pictures are refused rather than held in memory.
constexpr qint64 kLargestImageFile = 64ll * 1024 * 1024;
// Applies to bitmap pixels and to the sides of an EPS bounding box alike.
constexpr int kLargestImageSide = 10000;

// Relies on the droppable shapes having consecutive numbers from kGraphRectangle to kGraphButton;
// a shape numbered in between would become droppable too.
bool isDroppableShape(int shape) { return shape >= kGraphRectangle && shape <= kGraphButton; }

// Adds up the widths byte by byte; the unsigned type keeps bytes above 127 from turning into
// negative codes. Without a font the width is 0, and the button falls back to kButtonSide.
double titleWidth(const std::string& title) {
    const FontHandle* font = FontProvider::current().userFont(kButtonTitleSize);
    if (!font) return 0.0;
    double width = 0.0;
    for (unsigned char c : title) width += font->widthOf(char32_t(c));
    return width;
}

// The picture bytes and size of an EPS file: its bounding box gives the size.
bool readEps(const QByteArray& bytes, ByteBuffer& picture, QSizeF& size) {
    if (!bytes.startsWith("%!PS")) return false;
    // Only numbers match, so a header that says (atend) is passed over and the search goes on to a
    // later box within the text given. Being static, the pattern is compiled once.
    static const QRegularExpression box(QStringLiteral("%%BoundingBox:\\s*(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)"));
    // Latin-1 turns each byte into one character, so binary data in the file cannot upset the
    // conversion. Only the first 64 KB are searched.
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(bytes.left(64 * 1024)));
    if (!m.hasMatch()) return false;
    // The box lists left, bottom, right and top: 10 20 110 70 gives a width of 100 and a height of
    // 50. A box with its corners exchanged comes out negative and is refused below.
    const double w = m.captured(3).toDouble() - m.captured(1).toDouble();
    const double h = m.captured(4).toDouble() - m.captured(2).toDouble();
    if (!(w > 0 && h > 0 && w <= kLargestImageSide && h <= kLargestImageSide)) return false;
    picture.assign(bytes.begin(), bytes.end());
    size = QSizeF(w, h);
    return true;
}

// A bitmap file as PNG bytes with its pixel size.
bool readBitmap(const QByteArray& bytes, ByteBuffer& picture, QSizeF& size) {
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    // The size is asked for before read() decodes the pixels, so a picture that reports too large
    // a side is refused without being unpacked.
    const QSize pixels = reader.size();
    if (!reader.canRead() || pixels.width() > kLargestImageSide || pixels.height() > kLargestImageSide) return false;
    const bool isPng = reader.format() == "png";
    const QImage image = reader.read();
    if (image.isNull()) return false;
    // A PNG file is kept byte for byte, though it was decoded above to prove it readable and to
    // get its size. Every other format is written again as PNG, so the caller always receives PNG
    // bytes.
    if (isPng) {
        picture.assign(bytes.begin(), bytes.end());
    } else {
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!image.save(&out, "PNG")) return false;
        picture.assign(png.begin(), png.end());
    }
    size = QSizeF(image.width(), image.height());
    return true;
}

}  // namespace

// Hands back the routine that was installed before, so a caller can put it back later. Null turns
// sheet drops off.
SheetDropRoutine setSheetDropRoutine(SheetDropRoutine routine) {
    const SheetDropRoutine old = dropRoutine;
    dropRoutine = routine;
    return old;
}

void SheetView::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropRoutine || !theSheet) return QWidget::dragEnterEvent(event);
    // Copy is preferred if the source offers it. Plain accept() follows, because
    // acceptProposedAction() would replace the action chosen here.
    event->setDropAction(event->possibleActions() & Qt::CopyAction ? Qt::CopyAction : event->proposedAction());
    event->accept();
}

void SheetView::dragMoveEvent(QDragMoveEvent* event) {
    if (!dropRoutine || !theSheet) return QWidget::dragMoveEvent(event);
    event->accept();
}

void SheetView::dropEvent(QDropEvent* event) {
    if (!dropRoutine || !theSheet || !event->mimeData()) return QWidget::dropEvent(event);
    // The routine gets window coordinates, and the accept methods turn them back into the view's
    // own. With the view at 30,80 in the window, a drop at 100,50 is passed on as 130,130 and
    // comes back as 100,50.
    const QPoint windowPoint = mapTo(window(), event->position().toPoint());
    if (dropRoutine(*this, *event->mimeData(), windowPoint)) event->acceptProposedAction();
    else event->ignore();
    update();
}

// ---- Shapes ----------------------------------------------------------------

Graph* SheetView::placeShape(int shape, const VPoint& sheetPoint) {
    Graph* graph = theSheet->addShapeAtPoint(shape, sheetPoint);
    // The undo step keeps the number, not the pointer, since the graph may be gone by the time it
    // runs. removeDroppedShape files a call back to this method, so a redone shape gets an undo
    // step with its own new number.
    if (graph && undoManager) {
        const int number = graph->graphNumber;
        fileUndoGroup(*undoManager, "Undo Drop Shape", "Redo Drop Shape",
                      [this, number, sheetPoint] { removeDroppedShape(number, sheetPoint); });
    }
    if (graph) redrawGraphFrame(graph->graphNumber);
    return graph;
}

// Returns the view whether or not a shape was placed, so the result says nothing about success.
SheetView* SheetView::acceptShape(int shape, const QPoint& windowPoint) {
    if (!theSheet) return this;
    if (!isDroppableShape(shape)) {
        doBeep();
        return this;
    }
    const QPoint local = window() ? mapFrom(window(), windowPoint) : windowPoint;
    placeShape(shape, VPoint{double(local.x()), double(local.y())});
    return this;
}

void SheetView::removeDroppedShape(int number, const VPoint& sheetPoint) {
    if (!theSheet) return;
    Graph* graph = theSheet->cells.findGraph(number);
    // If the shape was deleted in the meantime, the step does nothing and files no reverse.
    if (!graph) return;
    // Read before clearGraph, after which the pointer must not be used.
    const int shape = graph->type;
    // The reverse is filed only while undoing or redoing. It keeps just the type and the point, so
    // redo makes a fresh shape there.
    if (undoManager && (undoManager->isUndoing() || undoManager->isRedoing()))
        fileUndoGroup(*undoManager, "Undo Add Shape", "Redo Add Shape",
                      [this, shape, sheetPoint] { placeShape(shape, sheetPoint); });
    if (selectedGraph == number) selectGraphNumber(-1);
    theSheet->clearGraph(number, 1);
    tellGraphInspectorRemoved(theSheet, number);
}

// ---- Command buttons ---------------------------------------------------------

Graph* SheetView::placeCommand(const std::string& title, std::uint32_t typeWord, const std::string& action,
                               const std::string& argument, const VPoint& sheetPoint) {
    Graph* graph = theSheet->cells.addShapeAt(kGraphButton, sheetPoint);
    if (!graph) return nullptr;
    // A title 80 wide gives a button 80 wide; a short or empty one gives 54.
    const double width = std::max(kButtonSide, titleWidth(title));
    // A button of the least width is centred on the drop point, and a wider one grows to the right
    // only. Dropped at 100,100 with a width of 80, it covers 73 to 153 across and 73 to 127 down.
    graph->setRect(VRect{sheetPoint.x - 27.0, sheetPoint.y - 27.0, width, kButtonSide});
    graph->commandName = action;
    graph->commandArgument = argument;
    graph->setTextStuff(title);
    // For a button this field holds the command's type word; clearing and undo read it back from
    // here.
    graph->topRowLabels = static_cast<int>(typeWord);
    theSheet->setChanged(1);
    if (theSheet->bridge) theSheet->bridge->sheetChanged();
    const int number = graph->graphNumber;
    if (undoManager)
        fileUndoGroup(*undoManager, "Undo Add Button", "Redo Add Button",
                      [this, number, sheetPoint] { removeDroppedCommand(number, sheetPoint); });
    redrawGraphFrame(number);
    // Looked up again by number after the redraw, so the caller gets the graph the sheet holds
    // now, or null.
    return theSheet->cells.findGraph(number);
}

SheetView* SheetView::acceptCommand(const std::string& title, std::uint32_t typeWord, const std::string& action,
                                    const std::string& argument, const QPoint& windowPoint) {
    if (!theSheet) return this;
    const QPoint local = window() ? mapFrom(window(), windowPoint) : windowPoint;
    const VPoint at{double(local.x()), double(local.y())};
    if (!(typeWord & kEmptyCommandBit)) {
        placeCommand(title, typeWord, action, argument, at);
        return this;
    }
    // The empty command clears the command of the button it lands on.
    Graph* graph = theSheet->cells.findGraphAt(at, -1);
    // An empty command dropped on bare cells or on another kind of graph is ignored without a
    // beep.
    if (!graph || graph->type != kGraphButton) return this;
    const int number = graph->graphNumber;
    // What a clear replaces and an undo brings back. The button's title and frame are not part of
    // it.
    struct Command {
        int type;
        std::string action, argument;
    };
    // Writes one command and files a step that writes the replaced one, so the same code serves
    // clear, undo and redo. Clearing a button with type 5 files a step holding 5; undoing writes 5
    // and files one holding 0. A lambda cannot name itself, so it is passed in as self, and each
    // step keeps its own copy, which outlives this call.
    const auto apply = [this, number](const Command& next, const auto& self) -> void {
        // Searched for at each run, because an undo may come after the button has been deleted;
        // then nothing is written or filed.
        Graph* button = theSheet ? theSheet->cells.findGraph(number) : nullptr;
        if (!button) return;
        const Command present{button->topRowLabels, button->commandName, button->commandArgument};
        if (undoManager)
            fileUndoGroup(*undoManager, "Undo Button Clear", "Redo Button Clear",
                          [present, self] { self(present, self); });
        button->topRowLabels = next.type;
        button->commandName = next.action;
        button->commandArgument = next.argument;
        theSheet->setChanged(1);
        redrawGraphFrame(number);
    };
    apply(Command{0, std::string(), std::string()}, apply);
    return this;
}

void SheetView::removeDroppedCommand(int number, const VPoint& sheetPoint) {
    if (!theSheet) return;
    Graph* graph = theSheet->cells.findGraph(number);
    if (!graph) return;
    const std::uint32_t type = static_cast<std::uint32_t>(graph->topRowLabels);
    // Copied as values, since the step filed below outlives the graph that clearGraph removes.
    const std::string action = graph->commandName, argument = graph->commandArgument;
    if (undoManager && (undoManager->isUndoing() || undoManager->isRedoing()))
        fileUndoGroup(*undoManager, "Undo Add Button", "Redo Add Button", [this, type, action, argument, sheetPoint] {
            // A button rebuilt from the old one has an empty title.
            placeCommand(std::string(), type, action, argument, sheetPoint);
        });
    // Drops the selection only if it is this button; another selected graph stays selected.
    if (selectedGraph == number) selectGraphNumber(-1);
    theSheet->clearGraph(number, 1);
    tellGraphInspectorRemoved(theSheet, number);
}

// ---- Image files -------------------------------------------------------------

bool SheetView::acceptFiles(const std::vector<std::string>& paths, const QPoint& windowPoint) {
    if (!theSheet) return false;
    // All files of one drop get this same point as the top left corner of their pictures, so
    // several images lie on top of each other.
    const QPoint local = window() ? mapFrom(window(), windowPoint) : windowPoint;
    int placed = 0;
    for (const std::string& path : paths) {
        const QString name = QString::fromStdString(path);
        const QFileInfo info(name);
        ByteBuffer picture;
        QSizeF size;
        bool read = false;
        const bool eps = info.suffix() == QStringLiteral("eps");
        // Directories are turned away, and the size is checked before readAll brings the file into
        // memory.
        if (info.isFile() && info.size() <= kLargestImageFile) {
            QFile file(name);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                read = eps ? readEps(bytes, picture, size) : readBitmap(bytes, picture, size);
            }
        }
        // A file that cannot be read costs a beep and is skipped; the files after it are still
        // tried.
        if (!read) {
            doBeep();
            continue;
        }
        // The picture's size is used directly as sheet units: a bitmap of 200 by 100 pixels gets a
        // frame of 200 by 100.
        Graph* graph = theSheet->cells.pasteImageAt(
            picture, VRect{double(local.x()), double(local.y()), size.width(), size.height()},
            eps ? kGraphImageEPS : kGraphImageBitmap);
        if (graph) {
            ++placed;
            redrawGraphFrame(graph->graphNumber);
        }
    }
    // The sheet is marked as changed once for the whole drop, and not at all if no picture was
    // placed.
    if (placed) {
        theSheet->setChanged(1);
        if (theSheet->bridge) theSheet->bridge->sheetChanged();
    }
    // One placed picture is enough for success: of three files with two unreadable, the answer is
    // still true.
    return placed > 0;
}

}  // namespace vorn
