#pragma once
// How far two pictures of one drawing lie apart, for tests that hold a
// faster way of painting to the painter's own.

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace vorn {

// The largest difference of any channel, alpha too, over the image.
inline int mostDiffering(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

}  // namespace vorn
