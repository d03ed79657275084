#pragma once
// Antialiased pictures of small filled or stroked paths, kept by shape,
// colour, pen and position within a quarter of a device pixel, and blended
// into an image's pixels. A chart's point markers repeat one shape by the
// thousand; the path rasteriser costs far more for each than copying the
// few pixels it lays down. A shape becomes a picture only when it has come
// a few times (twice by default), so paths seen once cost little more than
// painting them.

#include "platform/dps/raster/ImagePixels.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vorn {

class StampCache {
public:
    // Paints path (in the space toDevice maps to device pixels), filled in
    // colour when pen is null, else stroked with pen, into image inside
    // clip. False, with nothing painted, when the path is too large or not
    // seen before: the caller paints it itself.
    // A "coming" of a shape is one request to paint it, the same shape in
    // the same colour and pen at the same quarter-pixel phase, wherever it
    // lies.
    // A shape not yet a picture becomes one on its comings-th coming (this
    // one counted), so that shapes painted once or twice (a 3-D chart's
    // faces) never pay for a picture; with never, only a picture already
    // made is used.
    static constexpr int never = 0;
    bool paint(const ImagePixels& image, const QRect& clip, const QPainterPath& path, const QTransform& toDevice, QColor color,
               const QPen* pen, int comings = 2);
    // A path given by the elements it holds and its fill rule; path(owner)
    // makes the path itself, needed only for a new picture.
    struct Shape {
        const QPainterPath::Element* elements;
        int count;
        Qt::FillRule fillRule;
        const QPainterPath& (*path)(const void* owner);
        const void* owner;
    };
    bool paint(const ImagePixels& image, const QRect& clip, const Shape& shape, const QTransform& toDevice, QColor color,
               const QPen* pen, int comings = 2);

    // With pairing on, a copied picture may wait for the next: two that
    // come one after the other on the same image and clip (a marker's fill
    // and its outline) are laid down as one picture of both, made once.
    // flush lays down what waits; the owner calls it before anything else
    // paints. Off (the default), every picture is laid down at once.
    void setPairing(bool on);
    void flush();

    // Where a shape's picture is anchored: its first point in device pixels,
    // that point moved to the nearest quarter pixel (in quarters), and the
    // whole pixel it then lies in; phase names the quarter within it, x * 4
    // + y. False where the point lies too far out for a picture.
    struct Anchor {
        double x = 0, y = 0;
        std::int64_t quarterX = 0, quarterY = 0;
        QPoint pixel;
        int phase = 0;
    };
    static bool anchorOf(const QTransform& toDevice, QPointF first, Anchor& out);

    // Larger paths are left to the caller.
    static constexpr double maxExtent = 48;
    static constexpr int maxElements = 64;
    // Past this many pictures (or shapes seen once) the cache starts anew.
    static constexpr std::size_t limit = 2048;

    // The covered part of one row of a picture, from its first covered
    // pixel to its last, uncovered ones between included: blending all
    // alike costs less than telling runs of them apart.
    struct Row {
        std::int32_t pixel = 0;  // where the row's pixels start in pixels
        std::int16_t row = 0, first = 0, end = 0;
    };
    struct Stamp {
        std::vector<std::int32_t> key;  // the whole key, to tell shapes of one hash apart
        // Premultiplied, the rows' pixels one after another, each row
        // followed by clear ones up to a whole group of four.
        std::vector<QRgb> pixels;
        std::vector<Row> rows;
        int width = 0, height = 0;
        int reach = 0;                  // how far right the rows' groups of four go
        QPoint offset;                  // of pixels from the path's whole-pixel anchor
    };
    using Picture = std::shared_ptr<const Stamp>;
    // The covered part of a premultiplied canvas as a stamp.
    static Stamp fromCanvas(const QImage& canvas);
    // Blends stamp into image with its top left at at, inside clip.
    static void blend(const ImagePixels& image, const QRect& clip, const Stamp& stamp, QPoint at);

    // Where pictures go to be laid down, in their order: by default blended
    // into the image at once. A sink may keep the picture (it stays whole
    // though the cache starts anew) and blend it later, after whatever it
    // holds from before.
    using Sink = std::function<void(const Picture& picture, const ImagePixels& image, const QRect& clip, QPoint at)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // What the cache has laid down, for a caller that remembers the result
    // of a whole drawing step: how many pictures have gone to be laid down,
    // the last one, where, and whether it was a pair; whether a picture
    // waits; and a count that moves on whenever the pictures start anew.
    // The last picture is the cache's own: it holds only until the next
    // picture goes or the generation moves on, so it is taken at once.
    std::uint64_t putCount() const { return puts_; }
    Picture lastPut() const { return lastPut_ ? *lastPut_ : Picture(); }
    QPoint lastPutAt() const { return lastPutAt_; }
    bool lastPutWasPair() const { return lastPutWasPair_; }
    bool hasWaiting() const { return static_cast<bool>(waiting_.stamp); }
    std::uint64_t generation() const { return generation_; }

private:
    static Stamp render(const QPainterPath& path, const QTransform& toStamp, QSize size, QColor color, const QPen* pen);
    static Stamp pairOf(const Stamp& first, const Stamp& second, QPoint secondAt);
    bool lookup(const Shape& shape, const QTransform& toDevice, QColor color, const QPen* pen, int comings,
                Picture& stamp, QPoint& at, std::uint64_t& hash);
    void lay(const ImagePixels& image, const QRect& clip, const Picture& stamp, QPoint at, std::uint64_t hash);
    void put(const ImagePixels& image, const QRect& clip, const Picture& stamp, QPoint at, bool pair = false);

    // Keyed by a hash of the key words; the words themselves are kept in
    // the stamp, and a shape whose hash another holds is left to the caller.
    std::unordered_map<std::uint64_t, Picture> stamps_;
    // Pictures of two, by a hash of both hashes and where the second lies.
    std::unordered_map<std::uint64_t, Picture> pairs_;
    struct Waiting {
        Picture stamp;
        ImagePixels image;
        QRect clip;
        QPoint at;
        std::uint64_t hash = 0;
    };
    Waiting waiting_;
    bool pairing_ = false;
    Sink sink_;
    std::uint64_t puts_ = 0;
    const Picture* lastPut_ = nullptr;
    QPoint lastPutAt_;
    bool lastPutWasPair_ = false;
    std::uint64_t generation_ = 0;
    // How often each shape not yet a picture has come, up to 255.
    std::unordered_map<std::uint64_t, std::uint8_t> seen_;
    // The key of the path in hand: a few words of colour and pen, then
    // three for each element.
    static constexpr int maxKeyWords = 16 + 3 * maxElements;
    std::int32_t key_[maxKeyWords];
    int keyWords_ = 0;
    // The last picture found for a fill and for a stroke at each quarter
    // pixel, by its whole key: a series repeats one marker, filled then
    // outlined, so the next shape is nearly always one of these and needs
    // no hashing or map look-up.
    // The shape of a small path is kept too, as its points relative to the
    // first in device pixels: a path within a small fraction of a pixel of
    // it, under the same linear map, colour and pen, is taken for it
    // without building the key.
    static constexpr int rememberedElements = 16;
    struct Last {
        std::uint64_t hash = 0;
        Picture stamp;
        int count = 0, prefixWords = 0;
        std::int32_t prefix[16] = {};
        double linear[4] = {};
        double relative[2 * rememberedElements] = {};
        std::uint8_t types[rememberedElements] = {};
    };
    double relative_[2 * maxElements] = {};
    Last last_[2][16];
    // Pictures of two lately made or found, each in the slot its words
    // choose, with what it was made of.
    struct LastPair {
        std::int32_t words[6] = {};
        Picture stamp;
    };
    LastPair lastPairs_[16];
};

}  // namespace vorn
