/*
 * Spells the built-in fill patterns as PostScript and wraps them in a prolog. The definitions and
 * the array travel inside a string that is executed on Level 2 alone, so a Level 1 interpreter
 * does not have to scan tokens such as << that it does not know. The pieces fit together in the
 * order patternProlog uses, as the opening leaves a string and braces open that the closing ends.
 * Text put between them must keep its parentheses balanced, and _NSLevel2 and __NSbasematrix must
 * be defined before it runs.
 */
#include "platform/dps/PatternPostScript.h"

#include "platform/dps/FillPatterns.h"

#include <charconv>
#include <cmath>

namespace vorn {

std::string postScriptNumber(double value) {
    if (!std::isfinite(value)) return "0";
    // A float's 56.55 widened to double would print as 56.54999923706055; narrowed again it gives
    // the short form.
    const auto f = static_cast<float>(value);
    // This also turns -0 into a plain 0.
    if (f == 0.0f) return "0";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    // PostScript reads "1e-05" but not every reader likes the exponent form
    // without a fraction; spell small numbers out.
    if (text.find('e') != std::string::npos) {
        char fixed[64];
        auto [fend, fec] = std::to_chars(fixed, fixed + sizeof fixed, f, std::chars_format::fixed);
        if (fec == std::errc()) text.assign(fixed, fend);
    }
    return text;
}

namespace {

void appendSteps(std::string& out, const std::vector<PatternStep>& steps) {
    for (const PatternStep& step : steps) {
        const int count = patternOpArgumentCount(step.op);
        for (int i = 0; i < count; ++i) {
            out += postScriptNumber(step.args[static_cast<std::size_t>(i)]);
            out += ' ';
        }
        out += patternOpName(step.op);
        out += ' ';
    }
}

} // namespace

std::string fillPatternDefinition(int number) {
    const FillPattern& p = fillPattern(number);
    std::string out = "/AVornpattern" + std::to_string(number) + " << /PaintType 2 /PatternType 1 /TilingType 1 /BBox [";
    for (std::size_t i = 0; i < 4; ++i) {
        if (i) out += ' ';
        out += postScriptNumber(p.box[i]);
    }
    out += "] /XStep " + postScriptNumber(p.xStep) + " /YStep " + postScriptNumber(p.yStep) + " /squiggle {";
    appendSteps(out, p.squiggle);
    if (out.back() == ' ') out.pop_back();
    // begin opens the pattern's own dictionary, which is where squiggle is found after each run.
    // No colour is set here, as PaintType 2 takes it from whoever sets the pattern.
    out += "} /PaintProc {begin ";
    for (const auto& run : p.runs) {
        appendSteps(out, run);
        out += "squiggle ";
    }
    out += "end} >> matrix makepattern def\n";
    return out;
}

std::string fillPatternDefinitions(int first, int last) {
    std::string out;
    for (int n = first; n <= last; ++n) out += fillPatternDefinition(n);
    return out;
}

std::string fillPatternArrayDefinition() {
    std::string out = "/VornPatterns [";
    for (int n = 1; n <= fillPatternCount; ++n) {
        if (n > 1) out += ' ';
        out += "AVornpattern" + std::to_string(n);
    }
    // A printer that protects its system parameters refuses the cache size;
    // that must not end the job.
    out += "] def [/Pattern /DeviceRGB] setcolorspace "
           "mark {<< /MaxPatternCache 500000 >> setsystemparams} stopped cleartomark\n";
    return out;
}

std::string patternPrologOpening() {
    return "gsave /VornPatterns where {pop} {_NSLevel2 {(__NSbasematrix setmatrix\n";
}

std::string patternPrologClosing() {
    std::string out = ") cvx exec} {/VornPatterns [";
    for (int i = 0; i < 116; ++i) {
        if (i) out += ' ';
        out += '0';
    }
    // The Level 1 setpattern pops the zero and uses the red, green and blue beneath it. grestore
    // undoes the colour space set along with the array, so Level 2 sets it again.
    out += "] def /setpattern {pop setrgbcolor} def} ifelse} ifelse grestore "
           "_NSLevel2 {[/Pattern /DeviceRGB] setcolorspace} if\n";
    return out;
}

std::string patternProlog() {
    return patternPrologOpening() + fillPatternDefinitions(1, fillPatternCount) + fillPatternArrayDefinition() +
           patternPrologClosing();
}

}  // namespace vorn
