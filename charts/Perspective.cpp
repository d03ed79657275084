/*
 * Builds a page projection step by step and collects projected polygons until a flush is done with
 * them. setup starts the matrix anew, the translate, scale and rotate steps refine it, and
 * doSurface puts each polygon through the matrix as it stands at that moment, so later steps do
 * not move surfaces already recorded. The index doSurface hands out is what setZ and hideUnder
 * take, and it holds good until sortForFlush reorders the records. endFlush empties the list but
 * leaves the matrix and the wire frame setting alone.
 */
#include "charts/Perspective.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace vorn {

namespace {

constexpr double kPi = 3.141592653589793;

void identity(double m[4][4]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

}  // namespace

Perspective::Perspective() {
    surfaces_.reserve(kInitialCapacity);
    identity(matrix);
}

void Perspective::matMult(const double a[4][4], const double b[4][4], double out[4][4]) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
            out[i][j] = sum;
        }
    }
}

// The product is built in a local array because matMult still reads matrix while it writes its
// result.
void Perspective::postMultiply(const double t[4][4]) {
    double product[4][4];
    matMult(matrix, t, product);
    std::memcpy(matrix, product, sizeof matrix);
}

// Starting from the identity drops every earlier step. The scale is made last and so acts first:
// after setup(100, 50, 200, 80) the point (1, 1) becomes (200, 80) and then (300, 130).
void Perspective::setup(double x, double y, double width, double height) {
    identity(matrix);
    translate(x, y, 0);
    scale(width, height, 1);
}

void Perspective::translate(double tx, double ty, double tz) {
    double t[4][4];
    identity(t);
    t[0][3] = tx;
    t[1][3] = ty;
    t[2][3] = tz;
    postMultiply(t);
}

void Perspective::scale(double sx, double sy, double sz) {
    double t[4][4];
    identity(t);
    t[0][0] = sx;
    t[1][1] = sy;
    t[2][2] = sz;
    postMultiply(t);
}

// At 90 degrees the y axis turns to -z and the z axis to +y.
void Perspective::rotateX(double degrees) {
    const double a = degrees / 180.0 * kPi;
    double t[4][4];
    identity(t);
    t[1][1] = std::cos(a);
    t[1][2] = std::sin(a);
    t[2][1] = -std::sin(a);
    t[2][2] = std::cos(a);
    postMultiply(t);
}

// At 90 degrees the x axis turns to +z and the z axis to -x.
void Perspective::rotateY(double degrees) {
    const double a = degrees / 180.0 * kPi;
    double t[4][4];
    identity(t);
    t[0][0] = std::cos(a);
    t[0][2] = -std::sin(a);
    t[2][0] = std::sin(a);
    t[2][2] = std::cos(a);
    postMultiply(t);
}

// With finite arguments the steps above keep the bottom row at 0 0 0 1, so r[3] is 1; the division
// matters once matrix, which is public, is written directly. Nothing is checked here: a zero r[3]
// gives infinite or NaN results, which doSurface tests for itself.
void Perspective::project(double x, double y, double z, double& pageX, double& pageY, double& depth) const {
    const double v[4] = {x, y, z, 1.0};
    double r[4];
    for (int i = 0; i < 4; ++i) r[i] = matrix[i][0] * v[0] + matrix[i][1] * v[1] + matrix[i][2] * v[2] + matrix[i][3];
    pageX = r[0] / r[3];
    pageY = r[1] / r[3];
    depth = r[2] / r[3];
}

void Perspective::project(double x, double y, double z, double& pageX, double& pageY) const {
    double depth;
    project(x, y, z, pageX, pageY, depth);
}

double Perspective::depthOf(double x, double y, double z) const {
    double px, py, depth;
    project(x, y, z, px, py, depth);
    return depth;
}

bool Perspective::doSurface(const double* points, int count, int filled, ColorWord color, int row, int column,
                            int& index) {
    if (count < 2 || count > Surface::kMaxPoints || !points) return false;
    // Growing may move the records, so a Surface reference taken before this call must not be used
    // after it.
    if (count_ == capacity_) {
        capacity_ *= 2;
        surfaces_.reserve(static_cast<std::size_t>(capacity_));
    }
    // Made in its place at the end of the list, and taken back when a point
    // does not project.
    Surface& s = surfaces_.emplace_back();
    s.init(count);
    const double(&m)[4][4] = matrix;
    for (int i = 0; i < count; ++i) {
        const double x = points[3 * i], y = points[3 * i + 1], z = points[3 * i + 2];
        const double w = m[3][0] * x + m[3][1] * y + m[3][2] * z + m[3][3];
        s.x[i] = (m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]) / w;
        s.y[i] = (m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]) / w;
        s.z[i] = (m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]) / w;
        // A w of zero shows up here as an infinity or a NaN.
        if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i]) || !std::isfinite(s.z[i])) {
            // count_ and index are not touched yet, so dropping the record is enough to undo it.
            surfaces_.pop_back();
            return false;
        }
    }
    s.filled = filled;
    s.color = color;
    s.row = row;
    s.column = column;
    // sortZ keeps the 0 that init gave it until setZ is called; among surfaces left that way maxZ
    // decides the order first.
    s.maxZ = s.minZ = s.z[0];
    for (int i = 1; i < count; ++i) {
        if (s.z[i] > s.maxZ) s.maxZ = s.z[i];
        if (s.z[i] < s.minZ) s.minZ = s.z[i];
    }
    index = count_++;
    return true;
}

void Perspective::setZ(int index, double z) {
    if (index >= 0 && index < count_) surface(index).sortZ = z;
}

void Perspective::setBkgColor(ColorWord color) {
    int pattern;
    TbGetRGB(color, bkgRed, bkgGreen, bkgBlue, pattern);
}

// The vertex depths are sorted only when all three keys tie, and zSorted keeps that from being
// repeated. The sort rearranges z alone, so afterwards z[i] no longer belongs to vertex i. The
// loop starts at 1 because z[0] is then maxZ, already found equal.
bool Perspective::comesFirst(Surface& a, Surface& b) {
    if (b.sortZ != a.sortZ) return b.sortZ > a.sortZ;
    if (b.maxZ != a.maxZ) return b.maxZ > a.maxZ;
    if (b.minZ != a.minZ) return b.minZ > a.minZ;
    if (!a.zSorted) a.sortSurface();
    if (!b.zSorted) b.sortSurface();
    for (int i = 1; i < a.pointCount && i < b.pointCount; ++i) {
        if (b.z[i] != a.z[i]) return b.z[i] > a.z[i];
    }
    return false;
}

void Perspective::sortForFlush(int hitMode) {
    if (!hitMode && wireFrame) return;
    // The sort moves places with the three depths that decide nearly every
    // comparison beside them, so that it reads a short array rather than
    // the surfaces; only a tie on all three looks at the surfaces. The list
    // is put in the order found once at the end.
    keys_.resize(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i) {
        const Surface& s = surfaces_[static_cast<std::size_t>(i)];
        keys_[static_cast<std::size_t>(i)] = {s.sortZ, s.maxZ, s.minZ, i};
    }
    Key* const keys = keys_.data();
    auto before = [this](const Key& a, const Key& b) {
        if (b.sortZ != a.sortZ) return b.sortZ > a.sortZ;
        if (b.maxZ != a.maxZ) return b.maxZ > a.maxZ;
        if (b.minZ != a.minZ) return b.minZ > a.minZ;
        return comesFirst(surfaces_[static_cast<std::size_t>(a.place)], surfaces_[static_cast<std::size_t>(b.place)]);
    };
    // Ten surfaces are sorted with gaps 5, 2 and 1. Full ties are not swapped with each other, but
    // a wide gap can carry one past the other, so tied surfaces need not keep their recording
    // order.
    for (int gap = count_ / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < count_; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                if (!before(keys[j], keys[j + gap])) break;
                std::swap(keys[j], keys[j + gap]);
            }
        }
    }
    order_.resize(static_cast<std::size_t>(count_));
    int* const order = order_.data();
    for (int i = 0; i < count_; ++i) order[i] = keys[i].place;
    // Place i takes the surface found at order[i]: each cycle of places is
    // walked once, a place marked done by pointing at itself.
    for (int i = 0; i < count_; ++i) {
        // With order {2, 0, 1}, place 0 takes surface 2, place 2 takes surface 1, and place 1
        // takes the held surface 0, which the first copy overwrote.
        if (order[i] == i) continue;
        Surface held = surfaces_[static_cast<std::size_t>(i)];
        int place = i;
        while (order[place] != i) {
            const int from = order[place];
            surfaces_[static_cast<std::size_t>(place)] = surfaces_[static_cast<std::size_t>(from)];
            order[place] = place;
            place = from;
        }
        surfaces_[static_cast<std::size_t>(place)] = held;
        order[place] = place;
    }
}

void Perspective::expect(long long surfaces) {
    // A guess past this is left to the list's own growth.
    constexpr long long most = 1 << 20;
    if (surfaces > 0 && surfaces <= most) surfaces_.reserve(static_cast<std::size_t>(count_ + surfaces));
}

// Call it after setZ has been called for every surface involved, since comesFirst compares those
// keys. One bad index in covering leaves the surface painted; an empty list hides it.
void Perspective::hideUnder(int index, std::initializer_list<int> covering) {
    if (index < 0 || index >= count_) return;
    Surface& under = surface(index);
    for (int other : covering) {
        if (other < 0 || other >= count_ || !comesFirst(surface(other), under)) return;
    }
    under.hidden = 1;
}

void Perspective::endFlush() {
    count_ = 0;
    surfaces_.clear();
    bkgRed = bkgGreen = bkgBlue = 1;
    bkgUnderPattern = 1;
}

}  // namespace vorn
