#pragma once
// Axis-aligned device-pixel rectangles of one colour each, and the hairline
// outlines of rectangles, waiting to be painted in the order they came.
// Rectangle fills and hairline outlines arrive by the thousand in a chart
// whose columns are thinner than a pixel; painting them one by one through
// the path rasteriser costs far more than the few pixels that stay
// visible.
//
// Painted into an image, narrow marks are composited per pixel column as
// vertical runs, rounded as the painter blends: a run is either opaque,
// its pixels' colour then known, a partial mark over it blended into that
// colour exactly as the painter would blend it into the pixels, or one
// partial mark still to be blended into the backdrop; a partial mark over
// such a run has the run laid into those pixels first. Each run is written
// into the image once, so ten marks over an opaque fill cost ten blends of
// one run, not of every pixel under it, and every pixel comes out as the
// painter's. Once the batch knows its image (paintInto), marks are kept as
// they come, few words each, and laid at paint by the paint workers, each
// owning a stripe of pixel columns: a column's pixels depend on the marks
// over it alone, in order, so the stripes change no pixel. Wider marks go
// straight into the pixels; an opaque mark replaces the runs it covers, so
// a hidden mark costs nothing further. Through a painter, a mark that a
// later opaque one covers wholly is dropped, which leaves every pixel
// exactly as painting both would.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QRgb>

#include "platform/dps/raster/ImagePixels.h"
#include "platform/foundation/WorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace vorn {

class MarkBatch {
public:
    MarkBatch() = default;
    ~MarkBatch() { finishLaying(); }
    MarkBatch(const MarkBatch&) = delete;
    MarkBatch& operator=(const MarkBatch&) = delete;

    // A rectangle of whole device pixels in a colour with its alpha.
    void add(const QRect& pixels, QColor color) { add(pixels, color.rgba()); }
    void add(const QRect& pixels, QRgb color);  // not premultiplied
    // The closed path round a rectangle, from corner from along its row to
    // to's column, to to, and back (device pixels), stroked as the painter
    // strokes it with an antialiased pen of one device pixel (or a cosmetic
    // one): each side in turn a line whose pixels' coverage is worked out
    // as the painter's in 26.6 fixed point, laid in color (premultiplied)
    // as the painter blends it. Only once the batch knows its image; false,
    // nothing added, for a rectangle without width or height, whose path
    // is no longer four sides.
    bool addOutline(QPointF from, QPointF to, QRgb color);
    static bool outlinable(QPointF from, QPointF to);
    // One side of such an outline: a line upright or level at across, from
    // from to to along it, in 26.6 fixed point, as clipped to the device.
    struct Side {
        enum Axis : unsigned char { none, upright, level };
        int across = 0, from = 0, to = 0;
        Axis axis = none;
    };

    // A path of upright lines (each subpath's points share one x), stroked
    // with pen through toDevice once it is the image's turn: many short
    // lines side by side, as an axis's ticks, each stripe stroking those
    // that reach it. Only once the batch knows its image. With ordered, the
    // lines come left to right (or right to left), and upright says so, so a
    // stripe finds its own without walking all of them.
    static bool upright(const QPainterPath& path, bool* ordered = nullptr);
    void addUprightStroke(const QPainterPath& path, const QTransform& toDevice, const QPen& pen, bool antialias,
                          bool ordered = false);
    // The same for the count elements of a path, which stay as they are
    // while elements is held.
    static bool upright(const QPainterPath::Element* elements, int count, bool* ordered = nullptr);
    void addUprightStroke(std::shared_ptr<const QPainterPath::Element> elements, int count,
                          const QTransform& toDevice, const QPen& pen, bool antialias, bool ordered = false);

    // From now on the marks wait for the pixels of an image (premultiplied
    // ARGB or RGB, through the access its holder grants), to go in inside
    // clip by paint; the paint workers may be laying some in them
    // meanwhile, so the pixels must stay where they are, and nothing else
    // paint on them or read them, until paint (or the batch's end). Marks
    // already waiting go in first.
    void paintInto(const ImagePixels& image, const QRect& clip);
    // Whether marks go straight into image inside clip.
    bool paintsInto(const ImagePixels& image, const QRect& clip) const {
        return bits_ && bits_ == image.bits && clip == clip_;
    }

    bool paintsIntoAnImage() const { return bits_ != nullptr; }
    // What went wrong in stripes laid since the last call: each such stripe
    // is left unlaid.
    std::vector<std::string> takeFailures() { return std::exchange(failures_, {}); }

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // Paints what is waiting on painter, whose transform must map device
    // pixels to device pixels, and empties the batch; what went into runs
    // for an image goes down as those runs.
    void paint(QPainter& painter);
    // Paints what is waiting straight into the pixels of a 32-bit image
    // (premultiplied ARGB or RGB) inside clip, blending as the painter does,
    // and empties the batch. The painter's own rectangle fill hands tall
    // rectangles to worker threads, which costs more than a thin mark.
    void paint(const ImagePixels& image, const QRect& clip);
    // Writes what waits into the image paintInto named and empties the batch.
    void paint();

    // How far back an opaque mark looks for marks it hides: among the marks starting in each pixel column it spans when
    // it is narrow, else among the latest marks.
    static constexpr std::size_t coverWindow = 96;
    static constexpr int narrow = 32;
    static constexpr int maxColumn = 1 << 15;
    // Marks at most this many pixels wide go into an image as column runs;
    // wider ones are blended pixel by pixel.
    static constexpr int runWidth = 8;
    // Fewer waiting marks than this are laid by the calling thread alone.
    static constexpr std::size_t stripedFrom = 512;
    // Past this many, the marks waiting for an image are handed to the
    // paint workers to be laid while more come.
    static constexpr std::size_t handOff = 4096;
    // How often, past handing off, the batch looks whether the marks handed
    // on before are laid.
    static constexpr std::size_t handOffCheck = 64;
    // Marks come in the order they are drawn. Where each chunk of them
    // falls on a few columns (a chart's columns, left to right), so does
    // each handing on, and stripes about this many pixel columns wide share
    // it among the threads; else (a sheet's rows of cells) there is one
    // stripe a thread, each with its share of every handing on.
    static constexpr int stripeColumns = 12;
    static constexpr std::size_t mostStripes = 256;
    // At most this many stripes, and 0 (the default) as stripeColumns
    // gives; one lays the marks whole. Marks are handed on
    // past handing of them.
    void setStripes(std::size_t stripes, std::size_t handing = handOff) {
        maxStripes_ = stripes;
        handOff_ = std::max<std::size_t>(handing, 1);
    }
    // Past this many waiting marks the batch is painted anyway.
    static constexpr std::size_t limit = 1 << 16;

private:
    struct Mark {
        QRect pixels;
        QRgb color;  // not premultiplied
    };
    // Rows [top, bottom) of one pixel column and what the marks laid down
    // over them, premultiplied.
    struct Run {
        int top, bottom;
        QRgb color;
    };
    // A mark waiting for the image it goes into: a rectangle cut to the
    // area, an outline laid column by column, or a stroke. Whether a mark
    // is narrow is decided on all of it, so the stripe it is laid in
    // changes nothing.
    enum class Kind : unsigned char { rectangle, outline, stroke };
    struct Waiting {
        int left = 0, right = 0;  // the pixel columns it reaches inside the area
        int top = 0, bottom = 0;  // a rectangle's rows, inclusive; a stroke's index
        QRgb color = 0;           // premultiplied
        Kind kind = Kind::rectangle;
        Side sides[4];            // an outline's, in the path's order
    };
    struct Stroke {
        std::shared_ptr<const QPainterPath::Element> elements;
        int count;
        QTransform toDevice;
        QPen pen;
        bool antialias;
        bool ordered;  // each line's x at least the one before's
        double reach;  // how far past its line the ink of one may go
    };
    // Pixel columns [left, right] of the image being laid by one thread,
    // which owns their runs; through painter when the image is out of reach.
    struct Stripe {
        int left = 0, right = -1;
        QPainter* painter = nullptr;
        std::vector<int> pending;
        std::vector<Run> scratch;
    };
    // Columns [left, right] by rows [top, bottom], inclusive, to wait for the
    // image.
    void write(int left, int top, int right, int bottom, QRgb color);
    // The waiting marks, in order, over the stripe's columns alone.
    void keep(const Waiting& mark);
    void layStripe(Stripe& stripe);
    // Whether the chunks being laid each fall on at most a quarter of the
    // columns.
    bool narrowChunks(int columns) const;
    void layRectangle(Stripe& stripe, const Waiting& mark);
    void layOutline(Stripe& stripe, const Waiting& mark);
    void layStroke(Stripe& stripe, const Waiting& mark);
    // What waits in runs over columns [left, right] of the stripe goes down.
    void flushColumns(Stripe& stripe, int left, int right);
    void flush(Stripe& stripe, int x);
    // Lays every waiting mark, in stripes side by side when they are many,
    // after those handed on before; the last time, before returning, and
    // what waits in runs goes down.
    void layWaiting(QPainter* painter, bool last);
    // Returns once the marks handed on are laid.
    void finishLaying();
    void dropHidden();
    // Pieces sorted, apart, premultiplied, laid over the runs of column x
    // as the painter would blend them in turn: where a partial piece meets
    // a partial run, the run goes down into those pixels first (settle).
    void lay(Stripe& stripe, int x, const Run* pieces, std::size_t count);
    void settle(Stripe& stripe, int x, int top, int bottom, QRgb color);

    std::vector<Mark> marks_;
    std::size_t count_ = 0;
    // The pixels of the image marks wait for, and the clip.
    QRect clip_;
    QRect area_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QRgb opaque_ = 0;
    // For dropping hidden marks: per device column, the marks whose left
    // edge is in it, oldest first, and the columns that hold any.
    std::vector<std::vector<std::uint32_t>> columns_;
    std::vector<int> touched_;
    // Per pixel column of the image being painted, its runs; the marks
    // waiting for it and the columns they reach.
    std::vector<std::vector<Run>> runs_;
    // The marks waiting, in chunks.
    // Chunks emptied are kept for the next picture painted on the thread,
    // up to a limit: each picture's memory would otherwise be fresh pages.
    static constexpr std::size_t chunk = 1024;
    static constexpr std::size_t spareLimit = 32;
    static std::vector<std::vector<Waiting>>& spareChunks();
    std::vector<std::vector<Waiting>> waiting_;
    // The columns each chunk's marks reach, first and last: a stripe passes
    // over the chunks that reach none of its own.
    struct Reach {
        int left, right;
    };
    std::vector<Reach> waitingReach_;
    std::size_t waitingCount_ = 0;
    std::vector<Stroke> strokes_;
    QImage::Format format_ = QImage::Format_Invalid;
    int width_ = 0, height_ = 0;
    std::vector<Stripe> stripes_;
    // Wide stripes, one a thread, for handings on of strokes alone.
    std::vector<Stripe> strokeStripes_;
    std::size_t maxStripes_ = 0;
    std::size_t handOff_ = handOff;
    // The marks being laid by the paint workers.
    std::vector<std::vector<Waiting>> laying_;
    std::vector<Reach> layingReach_;
    std::vector<Stroke> layingStrokes_;
    WorkerPool::Ticket layingRun_;
    std::vector<std::string> failures_;
    bool layingLast_ = false;
    // The stripes the image is laid in, 0 until the first marks are.
    std::size_t stripeCount_ = 0;
};

}  // namespace vorn
