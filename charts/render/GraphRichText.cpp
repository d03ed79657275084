/*
 * Lays out parsed RTF and shows it through dpsc, going down from the top of the frame.
 * drawRichText hands one paragraph at a time to layParagraph with the height still free, and gets
 * back lines made of pieces, each piece being text of one run at an x offset. The heights of the
 * lines, taken from their largest font, move the top down to the next line and on into the next
 * paragraph. Pieces point back into the parsed runs for their colour, so the parsed text must
 * outlive the lines.
 */
#include "charts/render/GraphRichText.h"

#include "charts/RichText.h"
#include "engine/FontProvider.h"
#include "engine/FontTraits.h"
#include "platform/foundation/Utf8.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

namespace {

// One piece of a line: the bytes of a run that fit on it.
struct Piece {
    const RichRun* run;
    const FontHandle* font;
    std::string text;
    // Measured from the left edge of the frame, which is added when the piece is shown.
    double x;
};

struct Line {
    std::vector<Piece> pieces;
    // Both stay 0 on a line that no font has reached. The layout and the drawing then use 9.6 and
    // 3.0, the values noteFont gives for 12 points; the two places must agree.
    double ascent = 0, descent = 0;
};

// A size that is not finite becomes 12, others are held to 1 to 500. The result can be null, and
// layParagraph then skips the run.
const FontHandle* fontOf(const RichRun& run) {
    const double size = std::isfinite(run.size) ? std::clamp(run.size, 1.0, 500.0) : 12.0;
    return FontProvider::current().fontNamed(fontNameWithTraits(run.font, run.bold, run.italic), float(size));
}

double widthOf(const FontHandle* font, std::string_view text) {
    double width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) width += font->widthOf(utf8Next(text, pos));
    return width;
}

// The bytes of the longest start of text no wider than width; at least one
// character.
std::size_t fittingPrefix(const FontHandle* font, std::string_view text, double width) {
    double x = 0;
    std::size_t pos = 0, fit = 0;
    while (pos < text.size()) {
        x += font->widthOf(utf8Next(text, pos));
        // The first character is let through whatever its width, so a caller cutting pieces off a
        // word gets ahead each time. With characters 6 wide and a width of 10, the second brings x
        // to 12 and the result is the first character alone.
        if (x > width && fit > 0) break;
        fit = pos;
    }
    return fit;
}

// Keeps the largest values met, so mixed sizes share a baseline with room for the tallest: 20
// points ask for 16 above and 5 below.
void noteFont(Line& line, const FontHandle* font) {
    line.ascent = std::max(line.ascent, static_cast<double>(font->pointSize()) * 0.8);
    line.descent = std::max(line.descent, static_cast<double>(font->pointSize()) * 0.25);
}

// Breaks a paragraph into lines no wider than width, at spaces where it can
// and inside a word only when the word alone is wider; stops once the lines
// made fill room (a height), as what follows is not shown.
std::vector<Line> layParagraph(const std::vector<RichRun>& runs, double width, double room) {
    // Starting with one line gives an empty paragraph its height as a blank line.
    std::vector<Line> lines(1);
    double x = 0, filled = 0;
    const auto newLine = [&](const FontHandle* font) {
        const Line& last = lines.back();
        // The finished line is charged against the room before another is opened; false tells the
        // caller to stop with the lines it has.
        filled += (last.ascent > 0 ? last.ascent : 9.6) + (last.descent > 0 ? last.descent : 3.0);
        if (filled > room) return false;
        lines.emplace_back();
        // A run's font is noted where the run starts, so a line it wraps onto has to be told of it
        // here.
        noteFont(lines.back(), font);
        x = 0;
        return true;
    };
    for (const RichRun& run : runs) {
        const FontHandle* font = fontOf(run);
        if (!font) continue;
        noteFont(lines.back(), font);
        std::size_t at = 0;
        while (at < run.text.size()) {
            std::size_t end = run.text.find(' ', at);
            // The space stays at the end of the word before it and counts in its width: "ab cd"
            // gives "ab " and "cd".
            end = end == std::string::npos ? run.text.size() : end + 1;
            std::string_view word = std::string_view(run.text).substr(at, end - at);
            double w = widthOf(font, word);
            // An empty line is not broken, since a new one would offer no more width.
            if (x > 0 && x + w > width && !newLine(font)) return lines;
            // A word wider than the line goes on by characters.
            while (w > width && word.size() > 1) {
                const std::size_t cut = fittingPrefix(font, word, width);
                if (cut >= word.size()) break;
                lines.back().pieces.push_back(Piece{&run, font, std::string(word.substr(0, cut)), x});
                word.remove_prefix(cut);
                if (!newLine(font)) return lines;
                // width + 1 merely keeps the loop going while the rest is still too wide;
                // otherwise w becomes the true width, which x needs below.
                w = fittingPrefix(font, word, width) < word.size() ? width + 1 : widthOf(font, word);
            }
            Line& line = lines.back();
            // Words of one run on one line join into one piece, shown with a single call from the
            // x of the first.
            if (!line.pieces.empty() && line.pieces.back().run == &run && line.pieces.back().font == font)
                line.pieces.back().text += word;
            else
                line.pieces.push_back(Piece{&run, font, std::string(word), x});
            x += w;
            at = end;
        }
    }
    return lines;
}

}  // namespace

void drawRichText(const ByteBuffer& rtf, const VRect& frame) {
    // Written as !(… > 0) so that a NaN side is refused too.
    if (!dpsc || rtf.empty() || !(frame.width > 0) || !(frame.height > 0)) return;
    const std::optional<RichText> text = readRtf(ByteView(rtf.data(), rtf.size()));
    if (!text) return;
    double top = frame.y;
    for (const auto& paragraph : text->paragraphs) {
        for (const Line& line : layParagraph(paragraph, frame.width, frame.maxY() - top)) {
            const double ascent = line.ascent > 0 ? line.ascent : 9.6;
            const double descent = line.descent > 0 ? line.descent : 3.0;
            // The ascent has to fit, while the descent may pass the bottom edge. The first line
            // that does not fit ends the drawing, later paragraphs included.
            if (top + ascent > frame.maxY()) return;
            const double baseline = top + ascent;
            for (const Piece& piece : line.pieces) {
                if (piece.text.empty()) continue;
                dpsc->setcolor(piece.run->color);
                dpsc->setfont(piece.font, 1);
                dpsc->showAt(piece.text.c_str(), static_cast<int>(piece.text.size()), float(frame.x + piece.x),
                             float(baseline));
            }
            top = baseline + descent;
        }
    }
}

}  // namespace vorn
