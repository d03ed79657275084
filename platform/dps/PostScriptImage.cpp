#include "platform/dps/PostScriptImage.h"

#include "platform/dps/PatternPostScript.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The samples a side may have for a side of this many points.
int sideLimit(double points) {
    const double wanted = std::ceil(points * kPostScriptImageDpi / 72.0);
    return static_cast<int>(std::clamp(wanted, 1.0, double(kMaxPostScriptImageSide)));
}

// The picture at the size it goes out at, opaque, laid on white.
QImage prepared(const QImage& image, const QRectF& rect) {
    QImage picture = image;
    const int maxWidth = sideLimit(rect.width()), maxHeight = sideLimit(rect.height());
    if (picture.width() > maxWidth || picture.height() > maxHeight)
        picture = picture.scaled(std::min(picture.width(), maxWidth), std::min(picture.height(), maxHeight),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull()) return flat;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

// The determinant of the matrix on the stack, replacing it.
constexpr const char* kDeterminant = "dup 0 get 1 index 3 get mul exch dup 1 get exch 2 get mul sub";

}  // namespace

std::string postScriptImage(const QImage& image, const QRectF& rect) {
    if (image.isNull() || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()) || !(rect.width() > 0) || !(rect.height() > 0))
        return {};
    const QImage flat = prepared(image, rect);
    if (flat.isNull()) return {};
    const std::string w = std::to_string(flat.width()), h = std::to_string(flat.height());
    std::string out;
    out.reserve(static_cast<std::size_t>(flat.width()) * static_cast<std::size_t>(flat.height()) * 6 + 512);
    out += "gsave\n";
    out += postScriptNumber(rect.x()) + " " + postScriptNumber(rect.y()) + " translate " +
           postScriptNumber(rect.width()) + " " + postScriptNumber(rect.height()) + " scale\n";
    out += "/VornImageRow " + w + " 3 mul string def\n";
    out += w + " " + h + " 8\n";
    // Upright: the first row at the top of the rectangle as the page shows it.
    out += std::string("matrix currentmatrix ") + kDeterminant + " matrix defaultmatrix " + kDeterminant +
           " mul 0 gt\n";
    out += "{[" + w + " 0 0 -" + h + " 0 " + h + "]} {[" + w + " 0 0 " + h + " 0 0]} ifelse\n";
    out += "{currentfile VornImageRow readhexstring pop} false 3 colorimage\n";
    static constexpr char kHex[] = "0123456789ABCDEF";
    int onLine = 0;
    for (int y = 0; y < flat.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            for (const int sample : {qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) {
                out += kHex[sample >> 4];
                out += kHex[sample & 15];
            }
            // DSC keeps lines under 256 characters.
            if (++onLine == 40) {
                out += '\n';
                onLine = 0;
            }
        }
    }
    if (onLine != 0) out += '\n';
    out += "grestore\n";
    return out;
}

}  // namespace vorn
