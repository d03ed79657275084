/*
 * Paints the pictures of image graphs over their bounds, from a decoded copy that is kept on the
 * graph's chart between paints. Both draw routines first ask decoded() for that copy, which is
 * rebuilt when the graph's bytes differ from those it was made from. For EPS the copy comes from
 * readEpsHeader, which walks the comment lines for a box, a title and a hex preview and hands the
 * preview bytes to decodePreview. Where there is no usable image, or the context takes none, a
 * grey frame is drawn in its place, with the title for EPS.
 */
#include "charts/render/GraphImages.h"

#include "charts/DrawChart.h"
#include "charts/render/GraphBoxText.h"
#include "charts/render/GraphCache.h"
#include "engine/Graph.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace vorn {

namespace {

// Past these a preview is not believed (a damaged header).
constexpr long kMaxPreviewSide = 8192;
// Bounds the line count a preview declares. The count is not used to read the data, which runs to
// %%EndPreview or the end of the text.
constexpr long kMaxPreviewLines = 1 << 20;

float f(double value) { return static_cast<float>(value); }

// The decoded picture kept with the graph, so a paint does not decode it
// again; made anew when the graph's picture bytes change.
class DecodedPicture : public GraphPicture {
public:
    // The whole area answers as opaque, whatever transparency the image itself has.
    bool opaqueAt(double, double) const override { return true; }
    // A full copy of the bytes this was decoded from; decoded() compares it with the graph's bytes
    // to notice a change.
    ByteBuffer source;
    // Stays null for EPS, for empty bytes and for bytes that are not a readable PNG;
    // drawBitmapImage then falls back to the frame.
    QImage image;
    EpsHeader eps;
};

// Returns the line at pos without its ending and moves pos past the ending. CR, LF and CR LF each
// count as one ending: for "a\r\nb" the result is "a" and pos becomes 3. The result is a view into
// text and lives no longer than it.
std::string_view lineAt(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
    const std::string_view line = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return line;
}

// substr shortens the count at the end of the line, so a line shorter than the prefix simply
// compares unequal.
bool startsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Samples of depth bits, 0 white and the largest value black, rows from the
// top, each row starting on a byte.
QImage decodePreview(long width, long height, long depth, const std::vector<std::uint8_t>& bytes) {
    // The sides are checked before anything is multiplied or allocated, as they come straight from
    // the picture's text.
    if (width <= 0 || height <= 0 || width > kMaxPreviewSide || height > kMaxPreviewSide) return {};
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return {};
    // Rounded up to whole bytes: 10 samples of 1 bit take (10 + 7) / 8 = 2 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>((width * depth + 7) / 8);
    // Too few bytes give no preview; surplus bytes are ignored.
    if (bytes.size() < rowBytes * static_cast<std::size_t>(height)) return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_Grayscale8);
    if (image.isNull()) return {};
    const int top = (1 << depth) - 1;
    for (long y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes.data() + static_cast<std::size_t>(y) * rowBytes;
        // Asked for row by row because QImage may pad its rows, so they need not lie width bytes
        // apart.
        uchar* out = image.scanLine(static_cast<int>(y));
        for (long x = 0; x < width; ++x) {
            const long bit = x * depth;
            // The depths let through divide 8, so a sample lies within one byte, highest bits
            // first. At depth 2, x = 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4. A
            // sample of 1 out of 3 then becomes 255 - 85 = 170.
            const int sample = (row[bit / 8] >> (8 - depth - bit % 8)) & top;
            out[x] = static_cast<uchar>(255 - sample * 255 / top);
        }
    }
    return image;
}

// Gives the picture kept on the graph's chart, or null when the graph has no chart to keep it on.
// The chart owns the result, so the pointer holds until the picture is replaced. A failed decode
// is kept as well, and is not tried again until the bytes change.
DecodedPicture* decoded(Graph& graph) {
    DrawChart* chart = drawChartOf(graph);
    if (!chart) return nullptr;
    // The slot may be empty or hold another kind of GraphPicture; either way the cast gives null
    // and a new one is made.
    auto* picture = dynamic_cast<DecodedPicture*>(chart->picture.get());
    if (picture && picture->source == graph.image) return picture;
    auto made = std::make_unique<DecodedPicture>();
    made->source = graph.image;
    if (graph.type == kGraphImageEPS)
        made->eps = readEpsHeader(ByteView(graph.image.data(), graph.image.size()));
    else if (!graph.image.empty())
        made->image = QImage::fromData(graph.image.data(), static_cast<int>(std::min<std::size_t>(graph.image.size(), 1u << 30)), "PNG");
    // Taken before the move, which leaves made empty.
    picture = made.get();
    chart->picture = std::move(made);
    return picture;
}

void placeholderFrame(const Graph& graph) {
    dpsc->setcolor(0x555555);
    dpsc->setlinewidth(1.0f);
    dpsc->rectstroke(0.5f, 0.5f, f(graph.bounds.width) - 1.0f, f(graph.bounds.height) - 1.0f);
}

void placeholderTitle(const Graph& graph, const std::string& title) {
    drawBoxedText(graph, title);
}

}  // namespace

// The first box that parses and the first title that is not empty are kept. A box given as
// "(atend)" yields no numbers and leaves the field unset, so the one in the trailer is still
// taken.
EpsHeader readEpsHeader(ByteView eps) {
    EpsHeader header;
    const std::string_view text(reinterpret_cast<const char*>(eps.data()), eps.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view line = lineAt(text, pos);
        if (startsWith(line, "%%BoundingBox:") && !header.boundingBox) {
            const std::string value(trimmed(line.substr(14)));
            double v[4];
            const char* p = value.c_str();
            int got = 0;
            for (; got < 4; ++got) {
                char* end = nullptr;
                v[got] = std::strtod(p, &end);
                if (end == p || !std::isfinite(v[got])) break;
                p = end;
            }
            // The corners must span an area; "10 20 110 70" becomes origin 10, 20 with width 100
            // and height 50.
            if (got == 4 && v[2] > v[0] && v[3] > v[1]) header.boundingBox = VRect{v[0], v[1], v[2] - v[0], v[3] - v[1]};
        } else if (startsWith(line, "%%Title:") && header.title.empty()) {
            std::string_view title = trimmed(line.substr(8));
            if (title.size() >= 2 && title.front() == '(' && title.back() == ')') title = title.substr(1, title.size() - 2);
            header.title = std::string(title.substr(0, 1000));
        } else if (startsWith(line, "%%BeginPreview:")) {
            const std::string value(trimmed(line.substr(15)));
            long n[4] = {0, 0, 0, 0};
            const char* p = value.c_str();
            int got = 0;
            for (; got < 4; ++got) {
                char* end = nullptr;
                n[got] = std::strtol(p, &end, 10);
                if (end == p) break;
                p = end;
            }
            // Width, height and depth are required; a missing line count stays 0 and passes.
            if (got < 3 || n[3] < 0 || n[3] > kMaxPreviewLines) continue;
            std::vector<std::uint8_t> bytes;
            // The first digit of a pair, or -1 between pairs. It is kept across lines, so a byte
            // may be split by a line end.
            int high = -1;
            while (pos < text.size()) {
                const std::string_view data = lineAt(text, pos);
                if (startsWith(data, "%%EndPreview")) break;
                for (char c : data) {
                    const int h = hexValue(c);
                    // Skipping what is not a hex digit drops the leading "%" and the blanks of the
                    // data lines.
                    if (h < 0) continue;
                    if (high < 0) {
                        high = h;
                    } else {
                        bytes.push_back(static_cast<std::uint8_t>(high * 16 + h));
                        high = -1;
                    }
                }
            }
            header.preview = decodePreview(n[0], n[1], n[2], bytes);
        }
    }
    return header;
}

void drawBitmapImage(Graph& graph) {
    DecodedPicture* picture = decoded(graph);
    // A picture that cannot be decoded, or a context that takes none, gets
    // the frame.
    if (!picture || picture->image.isNull() || !contextPaintsImages()) {
        placeholderFrame(graph);
        return;
    }
    paintImage(picture->image, graph.bounds, QPainter::CompositionMode_SourceOver);
}

void drawEpsImage(Graph& graph) {
    DecodedPicture* picture = decoded(graph);
    if (!picture) return;
    if (!picture->eps.preview.isNull() && contextPaintsImages()) {
        paintImage(picture->eps.preview, graph.bounds, QPainter::CompositionMode_SourceOver);
        return;
    }
    placeholderFrame(graph);
    placeholderTitle(graph, picture->eps.title);
}

}  // namespace vorn
