#pragma once
// The content of a rich-text box: paragraphs of runs of text, each run with
// its font name, size, bold and italic and colour. It is kept as RTF, the
// small part of it that Vorn writes itself and reads back: a font table, a
// colour table, \f \fs \b \i \cf \plain \par \pard, \u and \' escapes.
// Control words outside that part are skipped, as are groups marked \*.

#include "engine/TbColor.h"
#include "platform/foundation/ByteBuffer.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct RichRun {
    std::string text;  // UTF-8
    std::string font = "Helvetica";
    double size = 12.0;  // points
    bool bold = false;
    bool italic = false;
    ColorWord color = 0;  // black

    bool sameLook(const RichRun& other) const {
        return font == other.font && size == other.size && bold == other.bold && italic == other.italic &&
               color == other.color;
    }
};

struct RichText {
    std::vector<std::vector<RichRun>> paragraphs;

    // The text in one run of the default look, one paragraph per line.
    static RichText plain(const std::string& text);
    // The text of every paragraph, joined by newlines.
    std::string plainText() const;
    friend bool operator==(const RichText&, const RichText&);
};

ByteBuffer writeRtf(const RichText& text);
// The content of RTF bytes; none, with the reason in error, when the groups
// do not balance or the bytes are not RTF.
std::optional<RichText> readRtf(ByteView bytes, std::string* error = nullptr);

}  // namespace vorn
