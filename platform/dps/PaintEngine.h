#pragma once
// Carries out the drawing operators on a QPainter: paths, the graphics state
// and its stack, clips, fills, strokes, rectangles, text with the font's own
// advances or given ones, native fill-pattern tiles, and the hit tests of
// points and apertures against what the current path would paint. Errors are
// thrown as PostScriptError.
//
// Spread over:
//   PaintEngine.cpp        the graphics state and its stack, the matrix,
//                          paths, clips, fills, strokes, rectangles and hit
//                          tests
//   PaintEngineText.cpp    fonts and text
//   PaintEngineMarker.cpp  a chart's point markers

#include "platform/dps/BandedPaths.h"
#include "platform/dps/GraphicsState.h"
#include "platform/dps/LinePath.h"
#include "platform/dps/MarkBatch.h"
#include "platform/dps/MarkerMemo.h"
#include "platform/dps/StampCache.h"

#include <QBrush>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn {

// A font selected for showing text: the face at the font's size and the map
// from glyph space to user space.
struct PaintFont {
    std::string name;
    std::array<float, 6> matrix{};
    QRawFont raw;
    double pixelSize = 0;
    // Glyph coordinates of the raw font (y down) to user space, without the
    // translation, and the offset of the glyph origin.
    QTransform glyphToUser;
    QPointF origin;
    bool upright = true; // glyphToUser is the identity
    mutable std::array<std::uint32_t, 256> latinGlyphs{};
    mutable std::array<bool, 256> latinKnown{};
    mutable std::unordered_map<char32_t, std::uint32_t> otherGlyphs;

    std::uint32_t glyphFor(char32_t character) const;
};

class PaintEngine {
public:
    // The painter's transform and clip at this moment become the base.
    explicit PaintEngine(QPainter* painter);

    QPainter* painter() const { return painter_; }
    // Draws on another painter in the same base space (instance drawing).
    void setPainter(QPainter* painter);

    GraphicsState& state() { return state_; }
    const GraphicsState& state() const { return state_; }
    std::size_t saveDepth() const { return stack_.size(); }

    // Graphics state
    void gsave();
    void grestore();
    // Calls that each stand for a run of operators (see FusedOperators.h):
    // each paints and leaves the state as the operators one by one, and
    // when one of them fails leaves the state as it would alone, its error's
    // step telling which (counted from 0 in the order given here).
    //
    // gsave, setRgbColor(rgb[0], rgb[1], rgb[2]) unless rgb is null, fill,
    // grestore.
    void fillInSavedState(const double* rgb);
    // The same for rectFill(rects, count) in place of fill.
    void rectFillInSavedState(const double* rgb, const double* rects, std::size_t count);
    // rectFillInSavedState, then rectStroke(outline, 1) as step 3: a column
    // filled in its own colour and outlined, the marks readied once. Every
    // number must be finite, so that neither fails.
    void rectFillAndStrokeInSavedState(const double* rgb, const double* rects, std::size_t count,
                                       const double* outline);
    // A point marker: gsave newPath moveTo(x, y), rLineTo for each of the
    // sides pairs of deltas, closePath fillInSavedState(rgb), setLineWidth
    // (width) stroke grestore; step 3 + k is the k-th rLineTo, the fill in
    // its saved state one step.
    void markerInSavedStates(double x, double y, const double* deltas, std::size_t sides, const double* rgb,
                             double width);
    // moveTo(x, y) rLineTo(dx, dy) for each of pairs groups of four numbers
    // x y dx dy; step 2k is the k-th moveTo, 2k + 1 its rLineTo.
    void moveAndLinePairs(const double* values, std::size_t pairs);
    // How many markers were laid from the picture of one before them.
    std::uint64_t markersRemembered() const { return markersRemembered_; }
    void setLineWidth(double width);
    void setLineCap(int cap);
    void setLineJoin(int join);
    void setMiterLimit(double limit);
    void setRgbColor(double r, double g, double b);
    void setGray(double gray);
    void setPattern(int number, double r, double g, double b);

    // Coordinates
    void translate(double x, double y);
    void scale(double x, double y);
    void rotate(double degrees);
    void concat(const QTransform& m);
    QTransform currentMatrix() const { return state_.ctm; }
    void setMatrix(const QTransform& m);

    // Paths
    void newPath();
    void moveTo(double x, double y);
    void rMoveTo(double dx, double dy);
    void lineTo(double x, double y);
    void rLineTo(double dx, double dy);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void rCurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void arc(double x, double y, double r, double a1, double a2, bool clockwise);
    void arcTo(double x1, double y1, double x2, double y2, double r);
    void closePath();
    QPointF currentPointInUserSpace() const;

    // Painting
    void fill();
    void stroke();
    void clip();
    void initClip();
    // Rectangles as x, y, width, height in user space, count of them.
    void rectFill(const double* rects, std::size_t count);
    void rectStroke(const double* rects, std::size_t count);
    void rectClip(const double* rects, std::size_t count);
    void rectViewClip(const double* rects, std::size_t count);
    void initViewClip();
    // An image over rect in user space, clipped like a fill; its top row at
    // the top of rect whichever way user space points.
    void drawImage(const QRectF& rect, const QImage& image, QPainter::CompositionMode mode);

    // Text: a UTF-8 string; show uses the font's advances, xyShow the given
    // ones (two numbers for every character).
    void selectFont(std::string_view name, const std::array<float, 6>& matrix);
    void show(std::string_view text);
    void xyShow(std::string_view text, const std::vector<double>& advances);

    // Hit tests against the current path.
    bool inFill(double x, double y) const;
    bool inStroke(double x, double y) const;
    bool inFill(const QPainterPath& aperture) const;
    bool inStroke(const QPainterPath& aperture) const;
    // The current path, for building an aperture.
    const QPainterPath& currentPath() const { return path(); }

    // Whether paths are drawn antialiased (rectangles never are).
    void setAntialiasing(bool on) { antialias_ = on; }
    // Pattern tiles made for a printed page.
    void setForPrinting(bool on) { forPrinting_ = on; }
    // Whether plain rectangles and their hairline outlines wait in a batch
    // of device-pixel marks, and small shapes that repeat are copied from
    // pictures of them (on unless turned off); off paints each through the
    // painter's own fills and stroker.
    void setBatching(bool on);
    // Paints whatever is waiting; done before anything else paints, at the
    // end of every sequence and before the painter changes.
    void paintWaiting();
    // What went wrong while the paint threads painted, since the last call;
    // what failed is left unpainted.
    std::vector<std::string> takePaintFailures();

    static constexpr std::size_t maxSaveDepth = 256;

private:
    // The current path as a QPainterPath: while it is kept as calls (inline
    // or in a LinePath), built from them into a path kept for the next time
    // they are the same (a marker's fill and its outline); else the one the
    // state holds.
    const QPainterPath& path() const;
    // The state's own path, its calls built into it first, for operators
    // that change a QPainterPath in place.
    QPainterPath& ownPath();
    void addCall(CurrentPath::CallType type, QPointF point);
    bool pathIsEmpty() const;
    // The elements of the inline path, kept while its calls stay the same.
    const QPainterPath::Element* inlineElements(int& count) const;

    QPainterPath strokeOutline() const;
    QBrush currentBrush() const;
    void prepare(bool antialias);
    void applyClip();
    void clipWith(const QPainterPath& area, bool isRect, const QRectF& rect);
    void drawGlyphs(const std::vector<std::uint32_t>& glyphs, const std::vector<QPointF>& userOrigins);
    bool ctmIsTranslation() const;
    QPointF toBase(double x, double y) const;
    double ctmScale() const;
    void findImage();
    // The image found is still the painter's, its pixels where they were.
    bool imageReachable() const;
    // What is painted now may wait in a batch: batching is on, and it is a
    // plain colour painted source over at full opacity.
    bool mayWait() const;
    // With ready, the marks were readied for these and the caller looks at
    // the batch's size after them.
    bool batchedRectFill(const double* rects, std::size_t count, bool ready = false);
    bool batchedRectStroke(const double* rects, std::size_t count, bool ready = false);
    // A path of many upright lines (an axis's ticks) waits among the marks.
    bool batchedUprightStroke(const QPen& pen);
    bool stamped(const QPen* pen);
    // Leaves path to be painted in bands; false when it must be painted now.
    bool queued(const QPainterPath& path, const QPen* pen, const QTransform& toDevice);
    // Paints the marks waiting, leaving a picture that waits to pair.
    void paintMarks();
    // Marks to come go straight into the image where the painter's pixels
    // are reachable and its clip a known rectangle.
    void markInto();
    // Before marks are added: what waits elsewhere goes first, the clip is
    // applied, and the marks go into the image where they can (markInto).
    void readyForMarks();
    // A paint between a saved state and its restore failed: the state is
    // saved once more as restore leaves it, the state now staying current.
    void keepSaveOnFailure(const std::function<void()>& restore);
    void paintPaths();
    // Lays a picture of the stamp cache down in its turn among the shapes
    // waiting in bands.
    void layPicture(const StampCache::Picture& picture, QImage& image, const QRect& clip, QPoint at);
    // A marker laid from the picture remembered for it; false, nothing
    // changed but marks waiting painted and the clip applied, when there is
    // none or it may not be used now.
    bool markerFromMemo(const double* deltas, std::size_t sides, const std::array<float, 3>& fill, double width,
                        QPointF first);
    bool markerMayUseMemo() const;
    // Starts painting the shapes waiting, going on meanwhile.
    void startPaths();

    QPainter* painter_;
    QTransform base_;
    bool baseClipped_ = false;
    QPainterPath baseClip_;
    GraphicsState state_;
    std::vector<GraphicsState> stack_;
    bool viewClipped_ = false;
    QPainterPath viewClip_;
    QRectF viewClipRect_;
    bool viewClipIsRect_ = true;
    bool clipDirty_ = true;
    bool antialias_ = true;
    bool forPrinting_ = false;
    int hints_ = -1; // the antialiasing hint last set on the painter
    double deviceScale_ = 1.0;
    bool deviceYDown_ = true;
    // Base space to device pixels, when it keeps rectangles axis-aligned.
    QTransform toDevice_;
    double devicePixelRatio_ = 1.0;
    bool batching_ = true;
    // The image the painter draws on, when marks can go straight into its
    // pixels, and the device rectangle the clip leaves (deviceClipKnown_
    // false when the clip is no plain rectangle).
    QImage* image_ = nullptr;
    const uchar* imageBits_ = nullptr;
    QRect deviceClip_;
    bool deviceClipKnown_ = true;
    bool batchable_ = false;
    MarkBatch marks_;
    // Paths waiting to be painted in bands; marks and paths never wait
    // together, so each keeps its place in the order of painting.
    BandedPaths paths_;
    QBrush fillBrush_{Qt::black};
    StampCache stamps_;
    MarkerMemo markerMemo_;
    std::uint64_t markersRemembered_ = 0;
    // The colour last made from its channels, and the inverse of the
    // matrix last inverted.
    std::array<float, 3> lastRgb_{0, 0, 0};
    QColor lastColor_ = QColor::fromRgbF(0.0f, 0.0f, 0.0f);
    mutable QTransform inverseOf_;
    mutable QTransform inverse_;
    mutable bool invertible_ = true;
    mutable bool inverseKnown_ = false;
    QPainterPath empty_;
    // The last path built from inline calls and the last elements worked
    // out from them, with the id of the path each came from.
    std::uint64_t pathIds_ = 0;
    mutable QPainterPath built_;
    mutable std::uint64_t builtId_ = ~std::uint64_t(0);
    mutable QPainterPath::Element elements_[CurrentPath::maxElements] = {};
    mutable int elementCount_ = 0;
    mutable std::uint64_t elementsId_ = ~std::uint64_t(0);
    // The pen of the last stroke and the colour and pattern its brush has
    // (pattern -1 before the first).
    QPen strokePen_{QBrush(Qt::black), 1.0};
    QColor strokePenColor_;
    int strokePenPattern_ = -1;
};

}  // namespace vorn
