/*
 * Draws one sheet of paper with its margins, grid and tags, and carries page commands from the
 * panel to page_, which holds the layout. Layout is kept in page points with y growing upward from
 * the lower-left corner; toPage and toView convert to and from widget pixels, whose y grows
 * downward. Commands usually alter page_ first, then call changed() to tell the owner and update()
 * to repaint, as the two are independent. Frame changes can be recorded through recordFrames,
 * whose steps come back through restoreFrames. The grid picture is built in advance and must be
 * rebuilt whenever paper size or spacing changes.
 */
#include "reports/ui/TbPaperView.h"

#include "platform/foundation/Environment.h"
#include "platform/dps/PainterContext.h"
#include "platform/kit/AlertPanel.h"
#include "reports/ReportFormat.h"
#include "reports/render/PrintJob.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "workbook/MiscUndoManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <ctime>

namespace vorn {

namespace {

// Formats the current local time with a strftime pattern. The offset turns the environment's clock
// into the Unix seconds that localtime_r expects. strftime returns 0 when the result does not fit
// the buffer, and its contents are then unspecified, so an empty string is returned instead.
std::string clockText(const char* format) {
    const std::time_t when = static_cast<std::time_t>(Environment::shared().now() + kUnixToDateSerialOffset);
    std::tm fields{};
    localtime_r(&when, &fields);
    char text[128];
    return std::strftime(text, sizeof text, format, &fields) ? std::string(text) : std::string();
}

}  // namespace

std::string tagSample(int type) {
    switch (type) {
    case kTagCellContents: return "A1";
    case kTagDate: return clockText("%x");
    case kTagSheetName: return "Sheet Name";
    case kTagPageNumber: return "-#-";
    case kTagPathname: return "Pathname";
    case kTagText: return "Text";
    case kTagTime: return clockText("%X");
    default: return {};
    }
}

std::string tagCaption(int type) {
    // The order must follow the numeric values of the tag types, since the type is the index. The
    // range check below turns any other type into an empty caption instead of a read past the
    // array.
    static const char* const kCaptions[] = {"Cell Contents", "Date", "Sheet Name", "Page #", "Pathname", "Text", "Time"};
    return type >= 0 && type <= kTagTime ? kCaptions[type] : "";
}

TbPaperView::TbPaperView(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // damaged area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A one-pixel picture stands in until figureScale or setGrid builds one at paper size.
    gridImage_ = buildGridImage(page_.gridSpacing, 1, 1);
}

TbPaperView::~TbPaperView() = default;

void TbPaperView::figureScale(double width, double height, double zoom) {
    // The negated form also turns away NaN, which fails every comparison. A refused size leaves
    // page, grid and widget as they were.
    if (!(std::isfinite(width) && width > 0.0 && std::isfinite(height) && height > 0.0)) return;
    page_.figureScale(width, height, zoom);
    gridImage_ = buildGridImage(page_.gridSpacing, page_.pageWid, page_.pageHi);
    // Rounding up keeps the last partial pixel of the paper visible: a width of 595 points at
    // scale 0.75 is 446.25, so the widget gets 447 pixels.
    setFixedSize(static_cast<int>(std::ceil(page_.pageWid * page_.scale)),
                 static_cast<int>(std::ceil(page_.pageHi * page_.scale)));
    update();
}

void TbPaperView::setScale(const std::string& title) {
    if (const std::optional<double> zoom = zoomFromTitle(title)) figureScale(page_.pageWid, page_.pageHi, *zoom);
}

void TbPaperView::setScaler(QComboBox* scaler) { scaler_ = scaler; }

void TbPaperView::set100() {
    // scaler_ is a QPointer and turns null when the combo box is destroyed, so the zoom below
    // works with or without the control.
    if (scaler_) scaler_->setCurrentText(QStringLiteral("100%"));
    figureScale(page_.pageWid, page_.pageHi, 1.0);
}

void TbPaperView::takeOrientation(int landscape) {
    const double w = page_.pageWid;
    const double h = page_.pageHi;
    page_.takeOrientation(landscape);
    // An orientation that leaves the size as it was ends here, so the owner hears only of real
    // changes. Otherwise the current scale is passed back in to keep the zoom.
    if (w == page_.pageWid && h == page_.pageHi) return;
    figureScale(page_.pageWid, page_.pageHi, page_.scale);
    changed();
}

void TbPaperView::setMargins(double left, double right, double top, double bottom) {
    page_.setMargins(left, right, top, bottom);
}

void TbPaperView::getMargins(double& left, double& right, double& top, double& bottom) const {
    page_.getMargins(left, right, top, bottom);
}

void TbPaperView::resetMargins() {
    page_.resetMargins();
    update();
}

void TbPaperView::switchGrid(QAbstractButton* sender) {
    page_.hasGrid = !page_.hasGrid;
    // The button names what the next click will do, not the present state.
    if (sender) sender->setText(page_.hasGrid ? QStringLiteral("Hide Grid") : QStringLiteral("Show Grid"));
    update();
}

void TbPaperView::setGrid(int spacing) {
    page_.setGrid(spacing);
    gridImage_ = buildGridImage(page_.gridSpacing, page_.pageWid, page_.pageHi);
    update();
}

// Works at one pixel per page point; paintEvent stretches the picture to the zoom, so a change of
// zoom alone needs no different grid. Sizes are rounded up and held to at least one pixel.
QImage TbPaperView::buildGridImage(int spacing, double width, double height) {
    const int n = std::max(1, spacing);
    const int w = std::max(1, static_cast<int>(std::ceil(width)));
    const int h = std::max(1, static_cast<int>(std::ceil(height)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Crosses on a grid from the lower-left corner; one tile of ten by ten
    // spacings is drawn once and copied over the paper.
    const int tileSide = 10 * n;
    auto crosses = [n](QPainter& painter, int columns, int rows, int baseY) {
        QVector<QLineF> lines;
        lines.reserve(static_cast<qsizetype>((columns + 1) * (rows + 1) * 2));
        // Both ends are included, so ten columns give eleven crosses across. That is why the
        // reserve above counts columns + 1 and rows + 1, with two strokes for each cross.
        for (int i = 0; i <= columns; ++i)
            for (int j = 0; j <= rows; ++j) {
                const double x = i * n;
                const double y = baseY - j * n;
                lines.append(QLineF(x, y - 1, x, y + 1));
                lines.append(QLineF(x - 1, y, x + 1, y));
            }
        painter.setPen(QPen(Qt::lightGray, 1));
        painter.drawLines(lines);
    };
    QPainter painter(&image);
    if (tileSide <= 400) {
        // The extra pixel leaves room for the crosses on the far edges of the tile. Neighbouring
        // tiles therefore overlap by one pixel, and source-over blending keeps the transparent
        // parts of a later tile from erasing crosses already drawn.
        QImage tile(tileSide + 1, tileSide + 1, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
            QPainter tilePainter(&tile);
            crosses(tilePainter, 10, 10, tileSide);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Tiles are laid from the bottom up so that the grid starts at the lower-left corner. With
        // spacing 10 and height 792 the first row of tiles starts at y 692 and its lowest crosses
        // fall on 792, the bottom edge.
        for (int x = 0; x <= w; x += tileSide)
            for (int y = 0; y <= h; y += tileSide) painter.drawImage(QPointF(x, h - y - tileSide), tile);
    } else {
        // For wide spacings a tile would be large and hold few crosses, so they are drawn
        // directly. The added column and row reach past the paper and are clipped: width 612 at
        // spacing 50 gives 13 columns, the last at x 650.
        crosses(painter, w / n + 1, h / n + 1, h);
    }
    return image;
}

void TbPaperView::cleanSelf() {
    // An open editor refers to its tag by id, so its text is written back before page_ is touched.
    finishEditing();
    page_.cleanSelf();
    update();
}

void TbPaperView::addTag(const ReportTag& tag) { page_.addTag(tag); }

// Tags go over in the order of page_.tags(), which carries their stacking, so the report keeps
// which tag lies over which.
void TbPaperView::suckOff(ReportFormat& report) const {
    report.setMargins(static_cast<float>(page_.leftMarg), static_cast<float>(page_.rightMarg),
                      static_cast<float>(page_.topMarg), static_cast<float>(page_.bottomMarg));
    report.setScale(1.0f);
    for (const PageTag& item : page_.tags()) report.addTag(item.tag);
}

void TbPaperView::clear() {
    page_.clearSelected();
    changed();
    update();
}

void TbPaperView::alignToGrid() {
    if (!page_.alignToGrid().empty()) changed();
    update();
}

void TbPaperView::makeRow() {
    std::vector<PageLayout::Moved> moved;
    const bool fits = page_.makeRow(moved);
    // The owner is told of moved tags before the fit is looked at, so a move is reported even when
    // the alert follows.
    if (!moved.empty()) changed();
    if (!fits) {
        runAlert("", "Unable to make row, insufficient room");
        return;
    }
    if (page_.selection().size() > 1) update();
}

void TbPaperView::makeColumn() {
    std::vector<PageLayout::Moved> moved;
    const bool fits = page_.makeColumn(moved);
    if (!moved.empty()) changed();
    if (!fits) {
        runAlert("", "Unable to make column, insufficient room");
        return;
    }
    if (page_.selection().size() > 1) update();
}

void TbPaperView::bringToFront() {
    page_.bringToFront();
    changed();
    update();
}

void TbPaperView::sendToBack() {
    page_.sendToBack();
    changed();
    update();
}

// Undoes the zoom and flips y. On a page 792 high at scale 0.5, view point (100, 50) becomes page
// point (200, 692).
QPointF TbPaperView::toPage(const QPointF& viewPoint) const {
    return {viewPoint.x() / page_.scale, page_.pageHi - viewPoint.y() / page_.scale};
}

// The view rectangle starts at the frame's upper edge, hence maxY. On a page 792 high at scale
// 0.5, a frame at (10, 700) sized 100 by 20 becomes (5, 36) sized 50 by 10.
QRectF TbPaperView::toView(const TagFrame& f) const {
    const double s = page_.scale;
    return {f.x * s, (page_.pageHi - f.maxY()) * s, f.width * s, f.height * s};
}

const QImage* TbPaperView::imageFor(const ReportTag& tag) {
    if (!tag.needsPath || tag.path.empty()) return nullptr;
    LoadedImage& entry = images_[tag.path];
    if (!entry.loaded) {
        // Set before the load, so a file that cannot be read is remembered as a null image and not
        // tried again at each repaint. The returned pointer stays valid while other paths are
        // added, because map entries do not move.
        entry.loaded = true;
        entry.image.load(QString::fromStdString(tag.path));
    }
    return entry.image.isNull() ? nullptr : &entry.image;
}

void TbPaperView::setTagFrame(int id, const TagFrame& frame) {
    const PageTag* item = page_.tagWithId(id);
    if (!item) return;
    // The old frame has to be recorded before the new one is set, as it is what undo goes back to.
    recordFrames({{id, frameOf(item->tag)}});
    page_.setTagFrame(id, frame);
    changed();
    update();
}

void TbPaperView::recordFrames(const std::vector<PageLayout::Moved>& before) {
    if (!undo_ || before.empty()) return;
    undo_->startUndo("Undo alter tag", "Redo alter tag");
    // The undo manager may hold the step longer than this view lives. The guarded pointer then
    // reads null and the step does nothing; the frames are captured by value for the same reason.
    QPointer<TbPaperView> self(this);
    undo_->registerRecord([self, before] {
        if (self) self->restoreFrames(before);
    });
    undo_->commitUndo();
}

void TbPaperView::restoreFrames(const std::vector<PageLayout::Moved>& frames) {
    // Tags removed since are gone from the step; the rest record their way
    // back before they move.
    std::vector<PageLayout::Moved> now;
    for (const PageLayout::Moved& m : frames)
        if (const PageTag* item = page_.tagWithId(m.id)) now.push_back({m.id, frameOf(item->tag)});
    // Recording the present frames here lets the reversed step be reversed in turn through the
    // same method.
    recordFrames(now);
    for (const PageLayout::Moved& m : frames) page_.setTagFrame(m.id, m.before);
    changed();
    update();
}

void TbPaperView::changed() {
    if (owner_) owner_();
}

// Paints from the bottom layer up: white paper, grid, sheet, margin lines, image tags, text tags,
// knobs of the selection, then the feedback of the gesture under way.
void TbPaperView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const double s = page_.scale;
    if (page_.hasGrid) painter.drawImage(QRectF(0, 0, page_.pageWid * s, page_.pageHi * s), gridImage_);
    drawSheetPage(painter);

    const QRectF all = rect();
    const QColor dark(85, 85, 85);
    // Margins are positions measured from the lower-left corner, not widths. A topMarg of 720 on a
    // page 792 high gives a line from 71 to 73 points below the top edge.
    painter.fillRect(QRectF(all.x(), (page_.pageHi - page_.topMarg - 1) * s, all.width(), 2 * s), dark);
    painter.fillRect(QRectF(all.x(), (page_.pageHi - page_.bottomMarg - 1) * s, all.width(), 2 * s), dark);
    painter.fillRect(QRectF((page_.leftMarg - 1) * s, all.y(), 2 * s, all.height()), dark);
    painter.fillRect(QRectF((page_.rightMarg - 1) * s, all.y(), 2 * s, all.height()), dark);

    // Text tags lie over image tags whatever their order, as they print.
    const QRectF damaged = event->rect();
    for (const bool images : {true, false})
        for (const PageTag& item : page_.tags())
            if (item.tag.isImage() == images && toView(frameOf(item.tag)).adjusted(-6, -6, 6, 6).intersects(damaged))
                drawTag(painter, item);
    for (int id : page_.selection())
        if (const PageTag* item = page_.tagWithId(id)) drawKnobs(painter, frameOf(item->tag));

    // What follows the pointer: a margin line's band, or the rubber band.
    if (gesture_ == Gesture::Margin && moved_) {
        // The dark line stays at the old margin during the drag; page_ takes the new position only
        // on release, so this light band alone follows the pointer.
        QRectF band;
        if (margin_ == PageLayout::Margin::Top || margin_ == PageLayout::Margin::Bottom)
            band = QRectF(all.x(), (page_.pageHi - lastPoint_.y()) * s - 2 * s, all.width(), 2 * s);
        else band = QRectF(lastPoint_.x() * s, all.y(), 2 * s, all.height());
        painter.fillRect(band, Qt::lightGray);
    } else if (gesture_ == Gesture::Band && moved_) {
        painter.setPen(QPen(Qt::lightGray, 1));
        painter.setBrush(Qt::NoBrush);
        const QPointF a(pressPoint_.x() * s, (page_.pageHi - pressPoint_.y()) * s);
        const QPointF b(lastPoint_.x() * s, (page_.pageHi - lastPoint_.y()) * s);
        // A drag may run in any direction, so the two corners can come in any order and the
        // rectangle needs normalizing.
        painter.drawRect(QRectF(a, b).normalized());
    }
}

void TbPaperView::drawSheetPage(QPainter& painter) {
    PrintJob job;
    // The job is examined only after sheetPage_ has reported success. Without a sheet or pages,
    // the paper shows just its grid, margins and tags.
    if (!sheetPage_ || !dpsc || !sheetPage_(job) || job.pages.numPages() == 0) return;
    painter.save();
    // Scaling the painter lets the sheet be drawn in page points. The inner block ends the
    // context's time as the current one before the painter's state is restored.
    painter.scale(page_.scale, page_.scale);
    {
        PainterContext context(&painter, true);
        CurrentContextScope scope(&context);
        drawPageSheet(job, 1);
    }
    painter.restore();
}

void TbPaperView::drawTag(QPainter& painter, const PageTag& item) {
    const ReportTag& tag = item.tag;
    const QRectF box = toView(frameOf(tag));
    if (tag.isImage()) {
        if (const QImage* image = imageFor(tag)) {
            // Stretched to the frame, as it prints.
            painter.drawImage(box, *image);
        } else {
            // An unreadable file: a framed placeholder.
            painter.setPen(QPen(Qt::darkGray, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
        }
        return;
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    QFont font(tag.hasFont ? QString::fromStdString(tag.fontName) : QStringLiteral("Helvetica"));
    // The font follows the zoom: 12 points at scale 0.5 are drawn at 6. The floor of 1.0 matters
    // at tiny zooms, since Qt refuses a point size of zero or less.
    font.setPointSizeF(std::max(1.0, (tag.hasFont ? tag.fontSize : 12.0) * page_.scale));
    painter.setFont(font);
    // The clip holds long text inside its frame; restoring afterwards keeps it from cutting off
    // the next tag.
    painter.save();
    painter.setClipRect(box);
    painter.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(tag.text));
    painter.restore();
}

void TbPaperView::drawKnobs(QPainter& painter, const TagFrame& f) {
    const float midX = f.x + f.width / 2;
    const float midY = f.y + f.height / 2;
    // Lower-left corners of the five-point knobs, in page points. A frame from x 100 to 150 gets
    // knobs starting at 99, 123 and 146.
    const QPointF corners[8] = {{f.x - 1, f.y - 2},         {f.x - 1, midY - 2},        {f.x - 1, f.maxY() - 2},
                                {midX - 2, f.maxY() - 2},   {f.maxX() - 4, f.maxY() - 2}, {f.maxX() - 4, midY - 2},
                                {f.maxX() - 4, f.y - 2},    {midX - 2, f.y - 2}};
    // The black pass comes first and the grey one lies a point to the left and up, so a black edge
    // stays visible at the right and bottom of each knob.
    for (int pass = 0; pass < 2; ++pass) {
        const QColor colour = pass == 0 ? QColor(Qt::black) : QColor(85, 85, 85);
        const double dx = pass == 0 ? 0 : -1;
        const double dy = pass == 0 ? 0 : 1;
        for (const QPointF& c : corners)
            painter.fillRect(toView(TagFrame{static_cast<float>(c.x() + dx), static_cast<float>(c.y() + dy), 5, 5}),
                             colour);
    }
}

}  // namespace vorn
