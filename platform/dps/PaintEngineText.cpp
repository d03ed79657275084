/*
 * Turns a UTF-8 string into positioned glyphs and moves the current point past them. A font has to
 * be selected first: it is looked up in a program-wide cache by name, matrix and whether it is for
 * the screen, and kept in the graphics state. Both ways of showing text then map characters to
 * glyphs, add up a pen position in user space, draw the glyphs at the positions noted and move to
 * where the pen stopped.
 */
#include "platform/dps/PaintEngine.h"

#include "platform/dps/PostScriptError.h"
#include "platform/dps/PostScriptFonts.h"
#include "platform/foundation/Utf8.h"

#include <QCoreApplication>
#include <QGlyphRun>

#include <cmath>
#include <map>
#include <tuple>

namespace vorn {

namespace {

using FontKey = std::tuple<std::string, std::array<float, 6>, bool>;

// Kept for the life of the program (never destroyed, so it outlives any
// application object) and emptied when the application object goes, as the
// raw fonts in it belong to that object's font database.
std::map<FontKey, std::shared_ptr<const PaintFont>>& fontCache() {
    static auto* cache = new std::map<FontKey, std::shared_ptr<const PaintFont>>;
    return *cache;
}

void dropFonts() { fontCache().clear(); }

std::shared_ptr<const PaintFont> makeFont(std::string_view name, const std::array<float, 6>& m, bool screen) {
    auto font = std::make_shared<PaintFont>();
    font->name = std::string(name);
    font->matrix = m;
    // The size of the em in user space, measured along the font's y axis.
    double size = std::hypot(double(m[2]), double(m[3]));
    // A matrix whose y axis is collapsed is measured along x instead; when both are zero the size
    // stays 0, the raw font stays invalid and nothing is drawn with it.
    if (size == 0) size = std::hypot(double(m[0]), double(m[1]));
    font->pixelSize = size;
    if (size > 0 && std::isfinite(size)) {
        font->raw = postScriptRawFont(name, size, screen);
        // Raw glyphs have y down and are size units to the em; the matrix
        // maps ems with y up into user space.
        font->glyphToUser = QTransform(m[0] / size, m[1] / size, -m[2] / size, -m[3] / size, 0, 0);
    }
    font->origin = QPointF(m[4], m[5]);
    // For example 12 0 0 -12 0 0 gives size 12 and the identity, so it is upright, while 12 0 0 12
    // 0 0 gives a y factor of -1 and is not.
    font->upright = font->glyphToUser.isIdentity();
    return font;
}

} // namespace

// Looks a character up once and remembers the answer, including glyph 0 for one not found, which
// is why latinKnown is kept apart from the glyph numbers.
std::uint32_t PaintFont::glyphFor(char32_t character) const {
    if (character < 256) {
        if (latinKnown[character]) return latinGlyphs[character];
    } else if (auto it = otherGlyphs.find(character); it != otherGlyphs.end()) {
        return it->second;
    }
    std::uint32_t glyph = 0;
    if (raw.isValid()) {
        QChar units[2];
        int length = 0;
        if (character >= 0x10000) {
            units[0] = QChar(QChar::highSurrogate(character));
            units[1] = QChar(QChar::lowSurrogate(character));
            length = 2;
        } else {
            units[0] = QChar(static_cast<char16_t>(character));
            length = 1;
        }
        quint32 glyphs[2] = {0, 0};
        // On the way in the room in glyphs, on the way out how many were written.
        int count = 2;
        if (raw.glyphIndexesForChars(units, length, glyphs, &count) && count >= 1) glyph = glyphs[0];
    }
    if (character < 256) {
        latinGlyphs[character] = glyph;
        // Past 4096 entries further characters are still looked up, just not remembered.
        latinKnown[character] = true;
    } else if (otherGlyphs.size() < 4096) {
        otherGlyphs.emplace(character, glyph);
    }
    return glyph;
}

void PaintEngine::selectFont(std::string_view name, const std::array<float, 6>& matrix) {
    // Checked before the lookup, since a NaN in the key would break the map's ordering.
    for (float v : matrix) {
        if (!std::isfinite(v)) throw PostScriptError("undefinedresult");
    }
    if (name.empty()) throw PostScriptError("invalidfont");
    auto& cache = fontCache();
    // An application object runs its post routines once, so the routine is registered again
    // whenever the cache starts out empty.
    if (cache.empty()) qAddPostRoutine(dropFonts);
    const FontKey key{std::string(name), matrix, !forPrinting_};
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Fonts still held by a graphics state outlive this, as the state shares ownership.
        if (cache.size() >= 256) cache.clear();
        it = cache.emplace(key, makeFont(name, matrix, !forPrinting_)).first;
    }
    state_.font = it->second;
}

void PaintEngine::show(std::string_view text) {
    if (!state_.font) throw PostScriptError("invalidfont");
    const PaintFont& font = *state_.font;
    const QPointF start = currentPointInUserSpace();
    std::vector<std::uint32_t> glyphs;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) glyphs.push_back(font.glyphFor(utf8Next(p, end)));
    // These stay zero when the raw font is invalid, so the pen then ends where it started.
    std::vector<QPointF> advances(glyphs.size());
    if (font.raw.isValid() && !glyphs.empty()) {
        font.raw.advancesForGlyphIndexes(glyphs.data(), advances.data(), static_cast<int>(glyphs.size()),
                                         QRawFont::UseDesignMetrics);
    }
    std::vector<QPointF> origins(glyphs.size());
    QPointF pen = start;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        origins[i] = pen;
        // Only the x advance counts, turned and scaled by the font's matrix: 7 along an upright
        // font moves the pen from (100, 50) to (107, 50).
        pen += font.glyphToUser.map(QPointF(advances[i].x(), 0));
    }
    drawGlyphs(glyphs, origins);
    moveTo(pen.x(), pen.y());
}

void PaintEngine::xyShow(std::string_view text, const std::vector<double>& advances) {
    if (!state_.font) throw PostScriptError("invalidfont");
    const PaintFont& font = *state_.font;
    const QPointF start = currentPointInUserSpace();
    std::vector<std::uint32_t> glyphs;
    glyphs.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) glyphs.push_back(font.glyphFor(utf8Next(p, end)));
    // Three characters need at least six numbers; surplus ones are ignored.
    if (advances.size() < 2 * glyphs.size()) throw PostScriptError("rangecheck");
    std::vector<QPointF> origins(glyphs.size());
    QPointF pen = start;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        origins[i] = pen;
        pen += QPointF(advances[2 * i], advances[2 * i + 1]);
    }
    // The pen is a running sum, so an infinity or NaN in any advance used still shows in its last
    // value. Testing before drawing means a failure paints nothing and leaves the current point
    // alone.
    if (!std::isfinite(pen.x()) || !std::isfinite(pen.y())) throw PostScriptError("undefinedresult");
    drawGlyphs(glyphs, origins);
    moveTo(pen.x(), pen.y());
}

void PaintEngine::drawGlyphs(const std::vector<std::uint32_t>& glyphs, const std::vector<QPointF>& origins) {
    const PaintFont& font = *state_.font;
    if (glyphs.empty() || !font.raw.isValid()) return;
    QList<quint32> indexes(glyphs.begin(), glyphs.end());
    QList<QPointF> positions(static_cast<qsizetype>(origins.size()));
    QGlyphRun run;
    run.setRawFont(font.raw);
    if (font.upright && ctmIsTranslation()) {
        // The common case: upright text in a plain space, drawn in base space.
        const QPointF shift(state_.ctm.dx() + font.origin.x(), state_.ctm.dy() + font.origin.y());
        // With the matrix moving by (5, 3) and no font offset, an origin of (10, 20) lands at (15,
        // 23).
        for (std::size_t i = 0; i < origins.size(); ++i) positions[static_cast<qsizetype>(i)] = origins[i] + shift;
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        raster_->drawGlyphs(run, nullptr);
        return;
    }
    // Positions go into the glyph space of the run so that one transform
    // (glyph space, then the current matrix) draws every glyph.
    bool invertible = false;
    const QTransform toRun = font.glyphToUser.inverted(&invertible);
    // A font matrix such as 0 0 0 12 0 0 flattens glyphs to a line and has no inverse.
    if (!invertible) {
        // As a run drawn: what waits is painted first.
        raster_->paintWaiting();
        return;
    }
    for (std::size_t i = 0; i < origins.size(); ++i) {
        // Undoes in advance what world does first: with a font that flips y, (10, 20) becomes (10,
        // -20) here and glyphToUser turns it back before the current matrix applies.
        positions[static_cast<qsizetype>(i)] = toRun.map(origins[i] + font.origin);
    }
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const QTransform world = font.glyphToUser * state_.ctm;
    raster_->drawGlyphs(run, &world);
}

}  // namespace vorn
