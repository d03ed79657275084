/*
 * Turns the font table into an archive record and back. Loading decodes and checks everything into
 * plain name and size pairs, then asks the font provider for a handle for each, and only then
 * rebuilds the table. Fields are read in exactly the order they were written. A successful load
 * discards earlier matches, so calcMatches has to run again before getMatch maps anything.
 */
#include "engine/TbFont.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <string>
#include <utility>

namespace vorn {

namespace {

// One font as decoded, kept apart from the table until the whole record has passed.
struct RecordedFont {
    std::string name;
    float size = 0.0f;
};

}  // namespace

ByteBuffer TbFont::writeFontRecord() const {
    TypedArchiver archiver;
    archiver.encodeInt(_maxFonts);
    archiver.encodeInt(_numFonts);
    for (int i = 0; i < _numFonts; ++i) {
        const pFont* handle = _theFonts[static_cast<std::size_t>(i)].get();
        archiver.encodeString(handle->getName());
        archiver.encodeFloat(handle->getSize());
    }
    return archiver.takeData();
}

// The whole record is decoded and checked before the table is touched, so a
// damaged one leaves the table as it was. Font 0 keeps its handle, so that
// whoever holds it sees the loaded default font.
bool TbFont::readFontRecord(const ByteBuffer& record) {
    int capacity = 0;
    std::vector<RecordedFont> fonts;
    try {
        TypedUnarchiver unarchiver(record);
        capacity = unarchiver.decodeInt();
        const int count = unarchiver.decodeInt();
        if (capacity < 0) throw ArchiveError("damaged record: font table capacity " + std::to_string(capacity));
        if (count < 1) throw ArchiveError("damaged record: font table holds " + std::to_string(count) + " fonts");
        // No space is reserved from count, which is still unproven here; memory grows only with
        // the fonts actually decoded.
        for (int i = 0; i < count; ++i) {
            RecordedFont font;
            font.name = unarchiver.decodeString();
            font.size = unarchiver.decodeFloat();
            if (font.name.find('\0') != std::string::npos)
                throw ArchiveError("damaged record: font name holds a zero byte");
            if (!isUsableFontSize(font.size))
                throw ArchiveError("damaged record: font " + font.name + " has an unusable size");
            fonts.push_back(std::move(font));
        }
        if (!unarchiver.atEnd()) throw ArchiveError("damaged record: font table has fields after its fonts");
    } catch (const ArchiveError&) {
        return false;
    }

    FontProvider& provider = FontProvider::current();
    std::vector<const FontHandle*> handles;
    handles.reserve(fonts.size());
    for (const RecordedFont& font : fonts) {
        const FontHandle* handle = provider.fontNamed(font.name, font.size);
        if (!handle) handle = provider.userFont(font.size);
        // Each recorded font gets an entry even when it is substituted or equals another, because
        // cells name fonts by position and a skipped one would shift all later numbers.
        if (!handle) handle = provider.userFont(12.0f);
        handles.push_back(handle);
    }

    // The table is empty before init and after free; the steps below need an object at index 0.
    if (_theFonts.empty()) _theFonts.push_back(std::make_unique<pFont>());
    // Shrinking to one entry keeps the first pFont object itself and destroys the others, so
    // pointers from fontAt to later fonts end here.
    _theFonts.resize(1);
    _theFonts[0]->free();
    _theFonts[0]->setSystemFont(handles[0]);
    for (std::size_t i = 1; i < handles.size(); ++i) {
        auto handle = std::make_unique<pFont>();
        handle->setSystemFont(handles[i]);
        _theFonts.push_back(std::move(handle));
    }
    _numFonts = static_cast<int>(_theFonts.size());
    // The capacity never falls below the count: a record with capacity 10 and 70 fonts gives 70.
    _maxFonts = capacity < _numFonts ? _numFonts : capacity;
    // The cached pointer may refer to an entry destroyed above, so it has to be reset before the
    // next findFontNum.
    _lastFont = _theFonts[0].get();
    _lastNum = 0;
    matches.clear();
    hasMatches_ = false;
    return true;
}

}  // namespace vorn
