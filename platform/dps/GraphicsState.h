#pragma once
// The graphics state of a painting context, saved by gsave and put back by
// grestore. Paths and clips are kept in the coordinates of the painter as
// the context found it (the "base" space); the current matrix maps user
// space into it.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

struct PaintFont;
struct LinePath;

// The current path. A short one of moves, straight lines and closes is kept
// inline as the calls that make it, so that saving the state and starting a
// path allocate nothing: a chart's every marker does both. The engine builds
// the QPainterPath from the calls when something needs it. A longer one of
// the same goes on in lines; anything else (curves, arcs) is kept whole in
// path.
struct CurrentPath {
    enum CallType : int { Move, Line, Close };
    struct Call {
        double x, y;
        CallType type;
    };
    static constexpr int capacity = 12;
    // A line after a close starts with a move, so at most two elements a
    // call, and the move a fresh path holds.
    static constexpr int maxElements = 2 * capacity + 1;
    Call calls[capacity];
    int count = 0;
    bool inlined = true; // false: path holds it all, or lines does
    QPointF subpathStart; // while inlined, where the last move went
    QPainterPath path;
    // When set (not inlined), the path is these calls and path is not
    // built: a long path of moves and lines.
    std::shared_ptr<LinePath> lines;
    // Names what the path holds: the engine gives it a new one at every
    // change, so a copy with the same id holds the same path.
    std::uint64_t id = 0;

    // Saving the state copies the calls there are, not the room for them.
    CurrentPath() = default;
    CurrentPath(const CurrentPath& other)
        : count(other.count), inlined(other.inlined), subpathStart(other.subpathStart), path(other.path),
          lines(other.lines), id(other.id) {
        std::copy(other.calls, other.calls + other.count, calls);
    }
    CurrentPath& operator=(const CurrentPath& other) {
        if (this == &other) return *this;
        std::copy(other.calls, other.calls + other.count, calls);
        count = other.count;
        inlined = other.inlined;
        subpathStart = other.subpathStart;
        path = other.path;
        lines = other.lines;
        id = other.id;
        return *this;
    }
    CurrentPath(CurrentPath&& other) noexcept
        : count(other.count), inlined(other.inlined), subpathStart(other.subpathStart), path(std::move(other.path)),
          lines(std::move(other.lines)), id(other.id) {
        std::copy(other.calls, other.calls + other.count, calls);
    }
    CurrentPath& operator=(CurrentPath&& other) noexcept {
        if (this == &other) return *this;
        std::copy(other.calls, other.calls + other.count, calls);
        count = other.count;
        inlined = other.inlined;
        subpathStart = other.subpathStart;
        path = std::move(other.path);
        lines = std::move(other.lines);
        id = other.id;
        return *this;
    }
    ~CurrentPath() = default;

    // Whether a QPainterPath takes the point: it refuses points this far out.
    static bool takes(QPointF point) {
        constexpr double far = 1e128;
        return std::fabs(point.x()) < far && std::fabs(point.y()) < far;
    }

    // Adds a call while the path is inline and has room; false when it must
    // go into the whole path instead.
    bool add(CallType type, QPointF point) {
        if (!inlined) return false;
        // A move after a move only moves the point, as in a whole path.
        if (type == Move && count > 0 && calls[count - 1].type == Move) {
            calls[count - 1] = {point.x(), point.y(), Move};
            subpathStart = point;
            return true;
        }
        // A point a QPainterPath would refuse is left to it.
        if (count == capacity || (type != Close && !takes(point))) return false;
        calls[count++] = {point.x(), point.y(), type};
        if (type == Move) subpathStart = point;
        return true;
    }

    // One call's change to the elements a QPainterPath made by the calls
    // before holds: out[0, n) with room for two more, start the index of the
    // subpath's move, moveFirst set after a close (a line then starts a
    // subpath).
    static void step(QPainterPath::Element* out, int& n, int& start, bool& moveFirst, const Call& c) {
        if (c.type == Move) {
            moveFirst = false;
            if (out[n - 1].isMoveTo()) {
                out[n - 1] = {c.x, c.y, QPainterPath::MoveToElement};
            } else {
                out[n++] = {c.x, c.y, QPainterPath::MoveToElement};
            }
            start = n - 1;
        } else if (c.type == Line) {
            if (moveFirst) {
                out[n] = out[n - 1];
                out[n++].type = QPainterPath::MoveToElement;
                moveFirst = false;
            }
            // A line to where the path is adds nothing.
            if (QPointF(c.x, c.y) == QPointF(out[n - 1])) return;
            out[n++] = {c.x, c.y, QPainterPath::LineToElement};
        } else {
            if (n == 1 && out[0].isMoveTo()) return; // an empty path stays as it is
            moveFirst = true;
            const QPainterPath::Element first = out[start];
            QPainterPath::Element& last = out[n - 1];
            if (first.x == last.x && first.y == last.y) return;
            if (qFuzzyCompare(first.x, last.x) && qFuzzyCompare(first.y, last.y)) {
                last.x = first.x;
                last.y = first.y;
            } else {
                out[n++] = {first.x, first.y, QPainterPath::LineToElement};
            }
        }
    }

    // The elements a QPainterPath made by the calls holds, into out (room
    // for maxElements); their count.
    int elements(QPainterPath::Element* out) const {
        int n = 0, start = 0;
        bool moveFirst = false;
        out[n++] = {0, 0, QPainterPath::MoveToElement};
        for (int i = 0; i < count; ++i) step(out, n, start, moveFirst, calls[i]);
        return n;
    }
};

struct GraphicsState {
    QTransform ctm;
    CurrentPath path;
    bool hasCurrentPoint = false;
    QPointF currentPoint;

    QColor color = Qt::black;
    int pattern = 0; // 0 a plain colour, 1 to 87 a fill pattern in the colour

    double lineWidth = 1.0;
    int lineCap = 0;
    int lineJoin = 0;
    double miterLimit = 10.0;

    std::shared_ptr<const PaintFont> font;

    // No clip means everything the painter allows.
    bool clipped = false;
    bool clipIsRect = true;
    QRectF clipRect;
    QPainterPath clipPath;
};

}  // namespace vorn
