#pragma once
// Write access to the pixels of an image, for the short cuts that lay their
// results straight into them. Whoever holds the image grants it: for an
// image a QPainter draws on, that is the painter's owner (PaintEngine),
// which knows the painter is active on it, so that taking the pixels
// (QImage::bits) does not detach them from the painter: Qt copies an image
// being painted on rather than share it.

#include <QImage>
#include <QRgb>

namespace vorn {

struct ImagePixels {
    ImagePixels() = default;
    explicit ImagePixels(QImage& image)
        : bits(image.bits()), stride(image.bytesPerLine()), width(image.width()), height(image.height()),
          opaque(image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u) {}

    QRgb* line(int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
    // The format of the image, one of the two 32-bit ones granted.
    QImage::Format format() const { return opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied; }
    bool operator==(const ImagePixels& other) const { return bits == other.bits; }

    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0, height = 0;
    // Or-ed into every pixel written: an image without alpha keeps each
    // pixel opaque.
    QRgb opaque = 0;
};

}  // namespace vorn
