/*
 * Writes drawing output to a stream as a DSC document, opening pages lazily. Each drawing call
 * goes through beginPage, which writes the header before the first page and does nothing while a
 * page is open. Sequences are first turned into text in a local buffer, then the fonts they name
 * are defined, then the text is sent. The finish step closes the open page and writes the trailer
 * with the page count and fonts that the header left as (atend); drawing after that is dropped.
 */
#include "platform/dps/PostScriptFileContext.h"

#include "platform/dps/PatternPostScript.h"
#include "platform/dps/PostScriptText.h"

#include <cmath>

namespace vorn {

namespace {

std::string dscText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

PostScriptFileContext::PostScriptFileContext(std::ostream& out, Options options)
    : out_(out), options_(std::move(options)) {
    // Written as a negated comparison so that NaN also falls back to the default, along with zero
    // and negative sizes; isfinite catches infinity.
    if (!(options_.pageWidth > 0) || !std::isfinite(options_.pageWidth)) options_.pageWidth = 612;
    if (!(options_.pageHeight > 0) || !std::isfinite(options_.pageHeight)) options_.pageHeight = 792;
}

// The trailer may be written here, so the stream must outlive this object.
PostScriptFileContext::~PostScriptFileContext() { finish(); }

void PostScriptFileContext::writeHeader() {
    if (headerWritten_) return;
    headerWritten_ = true;
    const std::string w = postScriptNumber(options_.pageWidth);
    const std::string h = postScriptNumber(options_.pageHeight);
    out_ << "%!PS-Adobe-3.0\n"
         << "%%Creator: Vorn\n"
         << "%%Title: " << dscText(options_.title) << "\n"
         << "%%LanguageLevel: 2\n"
         << "%%BoundingBox: 0 0 " << static_cast<long>(std::ceil(options_.pageWidth)) << ' '
         << static_cast<long>(std::ceil(options_.pageHeight)) << "\n"
         << "%%HiResBoundingBox: 0 0 " << w << ' ' << h << "\n"
         << "%%Pages: (atend)\n"
         << "%%DocumentNeededResources: (atend)\n"
         << "%%EndComments\n"
         << "%%BeginProlog\n"
         << "%%BeginResource: procset VornProcs 1 0\n"
         << "/_NSLevel2 /languagelevel where {pop languagelevel 2 ge} {false} ifelse def\n"
         << "/VornLatin1Font {findfont dup length dict begin {1 index /FID ne {def} {pop pop} ifelse} forall\n"
         << " /Encoding ISOLatin1Encoding def currentdict end definefont pop} bind def\n"
         << "%%EndResource\n"
         << "%%EndProlog\n"
         << "%%BeginSetup\n"
         << "%%BeginFeature: *PageSize Custom\n"
         << "_NSLevel2 {<< /PageSize [" << w << ' ' << h << "] >> setpagedevice} if\n"
         << "%%EndFeature\n"
         << "/__NSbasematrix matrix currentmatrix def\n"
         << patternProlog()
         // setpattern takes the three components of an uncoloured pattern,
         // whatever colour space an earlier setgray or showpage left.
         << "_NSLevel2 {/setpattern {[/Pattern /DeviceRGB] setcolorspace setcolor} bind def} if\n"
         << "%%EndSetup\n";
}

void PostScriptFileContext::beginPage() {
    if (finished_ || inPage_) return;
    writeHeader();
    ++pages_;
    inPage_ = true;
    // The restore that ends a page also discards the font copies defined on it, so the next page
    // has to define them again.
    fontsThisPage_.clear();
    out_ << "%%Page: " << pages_ << ' ' << pages_ << "\n"
         << "%%BeginPageSetup\n"
         << "/VornPageSave save def\n";
    // With a height of 792, y = 0 lands at 792 and y = 792 at 0. This comes after the save, so the
    // page's restore undoes it.
    if (options_.flipped) out_ << "0 " << postScriptNumber(options_.pageHeight) << " translate 1 -1 scale\n";
    out_ << "%%EndPageSetup\n";
}

void PostScriptFileContext::endPage() {
    if (!inPage_) return;
    // The restore drops the page's definitions and graphics state but not the marks already
    // painted, which showpage then puts out.
    out_ << "VornPageSave restore\nshowpage\n%%PageTrailer\n";
    inPage_ = false;
}

void PostScriptFileContext::finish() {
    if (finished_) return;
    // When nothing was drawn, one blank page is written, so the document still has its header and
    // a page.
    if (!headerWritten_) beginPage();
    endPage();
    out_ << "%%Trailer\n%%Pages: " << pages_ << "\n";
    bool first = true;
    // The first font follows the DSC keyword and later ones use the "%%+" continuation form.
    for (const std::string& font : fontsInDocument_) {
        out_ << (first ? "%%DocumentNeededResources: font " : "%%+ font ") << font << "\n";
        first = false;
    }
    if (first) out_ << "%%DocumentNeededResources:\n";
    out_ << "%%EOF\n";
    out_.flush();
    // Set last, since beginPage above does nothing once this is true.
    finished_ = true;
}

void PostScriptFileContext::defineFonts(const std::set<std::string>& fonts) {
    for (const std::string& font : fonts) {
        // The insert succeeds just once per page for a name, which keeps a font from being defined
        // again at every use.
        if (fontsThisPage_.insert(font).second) {
            out_ << "/" << latin1FontName(font) << " /" << font << " VornLatin1Font\n";
        }
        // The trailer lists the original names, which the printer must supply, not the Latin-1
        // copies made from them.
        fontsInDocument_.insert(font);
    }
}

void PostScriptFileContext::writePostScript(std::string_view text) {
    if (finished_ || text.empty()) return;
    beginPage();
    out_ << text;
    // Keeps the next token or DSC comment from joining the last line of this text.
    if (text.back() != '\n') out_ << '\n';
}

void PostScriptFileContext::executeSequence(const BinaryObjectSequence& sequence) {
    if (finished_) return;
    beginPage();
    std::string text;
    std::set<std::string> fonts;
    // A refused sequence leaves none of its text in the file, though the page opened for it stays
    // open.
    if (!appendSequenceAsText(sequence, text, fonts)) {
        reportError("sequence that cannot be written as PostScript text");
        return;
    }
    // Must precede the text, whose selectfont calls already name the Latin-1 copies.
    defineFonts(fonts);
    out_ << text;
}

void PostScriptFileContext::selectFont(std::string_view name, const std::array<float, 6>& m) {
    if (finished_) return;
    beginPage();
    const std::string font = postScriptNameText(name);
    defineFonts({font});
    out_ << "/" << latin1FontName(font) << " [";
    for (std::size_t i = 0; i < 6; ++i) out_ << (i ? " " : "") << postScriptNumber(m[i]);
    out_ << "] selectfont\n";
}

}  // namespace vorn
