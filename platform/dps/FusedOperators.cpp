#include "platform/dps/FusedOperators.h"

#include "platform/dps/PaintEngine.h"
#include "platform/dps/SequenceBytes.h"
#include "platform/dps/SystemNames.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn {

namespace {

bool operatorIs(const BinaryObjectSequence& sequence, std::size_t at, int name) {
    return systemIndexAt(sequence.rawObject(at)) == name;
}

// --- A chart's point marker -------------------------------------------------
//
// "gsave newpath x y moveto (dx dy rlineto)... closepath gsave r g b
// setrgbcolor fill grestore w setlinewidth stroke grestore", its numbers
// straight from the sequence and all finite. The engine's steps: 0 gsave,
// 1 newpath, 2 moveto, 3 + k the k-th rlineto, then closepath, the fill in
// its saved state, setlinewidth, stroke and grestore.

// The objects of a marker of one side.
constexpr std::size_t fewestMarkerObjects = 20;

std::size_t markerClosepath(const FusedRun& run) { return run.first + 5 + 3 * run.sides; }

bool matchMarker(const BinaryObjectSequence& sequence, std::size_t i, const PaintEngine& engine, FusedRun& out) {
    // Both saves must fit, or the objects run one by one to fail as they do.
    if (engine.saveDepth() + 2 > PaintEngine::maxSaveDepth) return false;
    if (i + fewestMarkerObjects > sequence.size()) return false;
    const std::uint8_t* p = sequence.rawObject(i);
    if (!isSystemOperator(p + 8, nameNewpath) || !isSystemOperator(p + 32, nameMoveto) ||
        !finiteNumberAt(p + 16, out.x) || !finiteNumberAt(p + 24, out.y))
        return false;
    out.first = i;
    out.sides = 0;
    // Objects from the first side on, and how many of them there are.
    const std::uint8_t* q = p + 40;
    std::size_t left = sequence.size() - i - 5;
    while (out.sides < MarkerMemo::maxSides && left >= 3 && isSystemOperator(q + 16, nameRlineto) &&
           finiteNumberAt(q, out.deltas[2 * out.sides]) && finiteNumberAt(q + 8, out.deltas[2 * out.sides + 1])) {
        ++out.sides;
        q += 24;
        left -= 3;
    }
    // The colour is read aside: the rows of a fill in a saved state keep
    // theirs in the run for this gsave.
    double rgb[3];
    const bool marker = out.sides > 0 && left >= 12 && isSystemOperator(q, nameClosepath) &&
                        isSystemOperator(q + 8, nameGsave) && isSystemOperator(q + 40, nameSetrgbcolor) &&
                        isSystemOperator(q + 48, nameFill) && isSystemOperator(q + 56, nameGrestore) &&
                        isSystemOperator(q + 72, nameSetlinewidth) && isSystemOperator(q + 80, nameStroke) &&
                        isSystemOperator(q + 88, nameGrestore) && finiteNumberAt(q + 16, rgb[0]) &&
                        finiteNumberAt(q + 24, rgb[1]) && finiteNumberAt(q + 32, rgb[2]) &&
                        finiteNumberAt(q + 64, out.width);
    if (!marker) return false;
    std::copy(rgb, rgb + 3, out.colour);
    out.rgb = out.colour;
    out.last = markerClosepath(out) + 11;
    return true;
}

void callMarker(PaintEngine& engine, const FusedRun& run) {
    engine.markerInSavedStates(run.x, run.y, run.deltas, run.sides, run.rgb, run.width);
}

std::size_t markerFailedObject(const FusedRun& run, std::size_t step) {
    if (step == 0) return run.first;
    if (step == 1) return run.first + 1;
    if (step == 2) return run.first + 4;
    if (step < 3 + run.sides) return run.first + 7 + 3 * (step - 3);
    // closepath; the fill's gsave; setlinewidth; stroke; grestore.
    const std::size_t c = markerClosepath(run);
    const std::size_t after[] = {c, c + 1, c + 9, c + 10, c + 11};
    return after[std::min<std::size_t>(step - 3 - run.sides, 4)];
}

// --- A fill in a saved state --------------------------------------------------
//
// "gsave [r g b setrgbcolor] ...": a shape or column filled in its own
// colour before its outline only fills, so the state after it is the one
// before. The engine's steps: 0 gsave, 1 setrgbcolor, 2 the fill, 3 a
// column's outline after it.

// Past the optional colour at i + 1: where the fill's operands begin.
std::size_t afterColour(const BinaryObjectSequence& sequence, std::size_t i, FusedRun& run) {
    run.first = i;
    if (run.colourOf == i) return run.afterColour;
    std::size_t j = i + 1;
    run.rgb = nullptr;
    if (j + 5 < sequence.size() && isNumberObject(sequence.rawObject(j)) && isNumberObject(sequence.rawObject(j + 1)) &&
        isNumberObject(sequence.rawObject(j + 2)) && operatorIs(sequence, j + 3, nameSetrgbcolor)) {
        for (std::size_t k = 0; k < 3; ++k) run.colour[k] = numberOf(sequence.rawObject(j + k));
        run.rgb = run.colour;
        j += 4;
    }
    run.colourOf = i;
    run.afterColour = j;
    return j;
}

std::size_t savedFillFailedObject(const FusedRun& run, std::size_t step) {
    if (step == 0) return run.first;
    if (step == 1) return run.first + 4;
    if (step == 2) return run.operatorAt;
    return run.last;
}

bool matchSavedFill(const BinaryObjectSequence& sequence, std::size_t i, const PaintEngine&, FusedRun& run) {
    const std::size_t j = afterColour(sequence, i, run);
    if (j + 1 >= sequence.size() || !operatorIs(sequence, j, nameFill) || !operatorIs(sequence, j + 1, nameGrestore))
        return false;
    run.operatorAt = j;
    run.last = j + 1;
    return true;
}

void callSavedFill(PaintEngine& engine, const FusedRun& run) { engine.fillInSavedState(run.rgb); }

// "gsave [r g b setrgbcolor] (x y w h | [rectangles]) rectfill grestore"
bool matchSavedRectFill(const BinaryObjectSequence& sequence, std::size_t i, const PaintEngine& engine,
                        FusedRun& run) {
    // Past the deepest save, gsave itself fails.
    if (engine.saveDepth() >= PaintEngine::maxSaveDepth) return false;
    const std::size_t j = afterColour(sequence, i, run);
    std::vector<double>& rects = *run.numbers;
    if (j + 5 < sequence.size() && isNumberObject(sequence.rawObject(j)) && isNumberObject(sequence.rawObject(j + 1)) &&
        isNumberObject(sequence.rawObject(j + 2)) && isNumberObject(sequence.rawObject(j + 3)) &&
        operatorIs(sequence, j + 4, nameRectfill) && operatorIs(sequence, j + 5, nameGrestore)) {
        rects.resize(4);
        for (std::size_t k = 0; k < 4; ++k) rects[k] = numberOf(sequence.rawObject(j + k));
        run.operatorAt = j + 4;
    } else if (j + 2 < sequence.size() && operatorIs(sequence, j + 1, nameRectfill) &&
               operatorIs(sequence, j + 2, nameGrestore) && rectangleArrayAt(sequence, j, rects)) {
        run.operatorAt = j + 1;
    } else {
        return false;
    }
    run.last = run.operatorAt + 1;
    return true;
}

void callSavedRectFill(PaintEngine& engine, const FusedRun& run) {
    engine.rectFillInSavedState(run.rgb, run.numbers->data(), run.numbers->size() / 4);
}

// The same, then "x y w h rectstroke": a column filled and outlined, when no
// number of either can make them fail.
bool matchColumn(const BinaryObjectSequence& sequence, std::size_t i, const PaintEngine& engine, FusedRun& run) {
    if (!matchSavedRectFill(sequence, i, engine, run)) return false;
    const std::size_t at = run.last + 1;
    if (at + 4 >= sequence.size() || !operatorIs(sequence, at + 4, nameRectstroke)) return false;
    for (std::size_t k = 0; k < 4; ++k) {
        if (!finiteNumberAt(sequence.rawObject(at + k), run.outline[k])) return false;
    }
    for (const double v : *run.numbers) {
        if (!std::isfinite(v)) return false;
    }
    run.last = at + 4;
    return true;
}

void callColumn(PaintEngine& engine, const FusedRun& run) {
    engine.rectFillAndStrokeInSavedState(run.rgb, run.numbers->data(), run.numbers->size() / 4, run.outline);
}

// --- An axis's ticks ------------------------------------------------------
//
// "x y moveto dx dy rlineto" again and again, every number finite. The
// engine's steps: 2k the k-th moveto, 2k + 1 its rlineto.

constexpr std::size_t pairObjects = 6;
// Fewer pairs cost no more one by one.
constexpr std::size_t fewestPairs = 4;

bool matchMovesAndLines(const BinaryObjectSequence& sequence, std::size_t i, const PaintEngine&, FusedRun& run) {
    const std::size_t size = sequence.size();
    if (i + fewestPairs * pairObjects > size || !isSystemOperator(sequence.rawObject(i) + 16, nameMoveto)) return false;
    std::vector<double>& pairs = *run.numbers;
    pairs.clear();
    for (std::size_t at = i; at + pairObjects <= size; at += pairObjects) {
        const std::uint8_t* q = sequence.rawObject(at);
        double v[4];
        if (!isSystemOperator(q + 16, nameMoveto) || !isSystemOperator(q + 40, nameRlineto) ||
            !finiteNumberAt(q, v[0]) || !finiteNumberAt(q + 8, v[1]) || !finiteNumberAt(q + 24, v[2]) ||
            !finiteNumberAt(q + 32, v[3]))
            break;
        pairs.insert(pairs.end(), v, v + 4);
    }
    const std::size_t count = pairs.size() / 4;
    if (count < fewestPairs) return false;
    run.first = i;
    run.last = i + pairObjects * count - 1;
    return true;
}

void callMovesAndLines(PaintEngine& engine, const FusedRun& run) {
    engine.moveAndLinePairs(run.numbers->data(), run.numbers->size() / 4);
}

std::size_t movesAndLinesFailedObject(const FusedRun& run, std::size_t step) {
    return run.first + pairObjects * (step / 2) + (step % 2 ? 5 : 2);
}

// Rows of one start stand together, in the order they are asked: a marker
// before a plain fill, a column with its outline before a fill alone.
const std::array<FusedOperator, 5> table{{
    {"point marker",
     "gsave newpath x y moveto {dx dy rlineto} closepath gsave r g b setrgbcolor fill grestore w setlinewidth "
     "stroke grestore",
     FusedStart::Gsave, matchMarker, callMarker, markerFailedObject},
    {"fill in a saved state", "gsave [r g b setrgbcolor] fill grestore", FusedStart::Gsave, matchSavedFill,
     callSavedFill, savedFillFailedObject},
    {"column filled and outlined",
     "gsave [r g b setrgbcolor] (x y w h | [rectangles]) rectfill grestore x y w h rectstroke", FusedStart::Gsave,
     matchColumn, callColumn, savedFillFailedObject},
    {"rectangles filled in a saved state", "gsave [r g b setrgbcolor] (x y w h | [rectangles]) rectfill grestore",
     FusedStart::Gsave, matchSavedRectFill, callSavedRectFill, savedFillFailedObject},
    {"moves and lines", "{x y moveto dx dy rlineto}, four or more", FusedStart::Number, matchMovesAndLines,
     callMovesAndLines, movesAndLinesFailedObject},
}};

}  // namespace

std::span<const FusedOperator> fusedOperators() { return table; }

std::span<const FusedOperator> fusedOperatorsStartingWith(FusedStart start) {
    // Asked at nearly every object of a drawing stream: found once.
    auto rowsOf = [](FusedStart kind) {
        const auto from =
            std::find_if(table.begin(), table.end(), [&](const FusedOperator& r) { return r.start == kind; });
        const auto to = std::find_if(from, table.end(), [&](const FusedOperator& r) { return r.start != kind; });
        return std::span<const FusedOperator>(from, to);
    };
    static const std::span<const FusedOperator> gsave = rowsOf(FusedStart::Gsave);
    static const std::span<const FusedOperator> number = rowsOf(FusedStart::Number);
    return start == FusedStart::Gsave ? gsave : number;
}

}  // namespace vorn
