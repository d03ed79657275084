/*
 * Encodes PostScript drawing calls as binary object sequences and sends them to the current
 * DrawingContext in buffers. Operator methods call beginOperation, then append operands and
 * operator; numbers and text collect in side areas that sendBuffer joins behind the objects.
 * Rectangles and short screen strings wait in batches instead, and drawing one kind first emits
 * the other, so paint order holds and at most one batch is pending. Colour and font caches skip
 * repeated settings until a buffer is sent. init must come before any drawing.
 */
#include "view/drawing/DPSChat.h"

#include "platform/dps/ClientLibrary.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/PatternPostScript.h"
#include "platform/dps/SystemNames.h"
#include "platform/foundation/Utf8.h"
#include "platform/foundation/Zone.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/PSProcedures.h"
#include "view/drawing/TbMetrics.h"

#include <bit>
#include <cstring>

namespace vorn {

namespace {

void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

bool drawsToScreen() {
    const DrawingContext* context = DrawingContext::current();
    return !context || context->isDrawingToScreen();
}

} // namespace

void DPSChat::init() {
    stringArea = static_cast<char*>(zoneCalloc(drawingZone, stringAreaSize, 1));
    stringBytes = 0;
    numbersUsed = 0;
    objectsUsed = 0;
    relocationsUsed = 0;
    pendingCharacters = 0;
    runBytes = 0;
    pendingRectangles = 0;
    std::memset(sequence, 0, 8);
    // 129 marks a binary object sequence with low-order bytes first and IEEE reals. The zero in
    // the next byte selects the long header: a 16-bit object count at byte 2 and a 32-bit total
    // length at byte 4.
    sequence[0] = 129;
    colorValid = 0;
    fontValid = 0;
    cachedFont = nullptr;
    cachedFlip = 0;
    patternsSent = 0;
    saveDepth = 0;
}

// Sends nothing, so call flush first if pending drawing is to appear.
void DPSChat::free() {
    zoneFree(drawingZone, stringArea);
    stringArea = nullptr;
}

// ---- appending objects (the few of every operator are inline in the header)

void DPSChat::appendTextName(const char* text, int length) {
    // Type 3 is a name, and the high bit makes it executable. The offset counts from the start of
    // stringArea for now; the relocation entry makes sendBuffer add the distance to the strings.
    // The caller must have checked that there is room.
    appendObject(0x83, static_cast<std::uint16_t>(length), static_cast<std::uint32_t>(stringBytes));
    relocations[relocationsUsed++] = static_cast<std::uint16_t>(objectsUsed - 1);
    std::memcpy(stringArea + stringBytes, text, static_cast<std::size_t>(length));
    stringBytes += length;
}

void DPSChat::appendString(const char* text, int length, bool terminated) {
    appendObject(5, static_cast<std::uint16_t>(length), static_cast<std::uint32_t>(stringBytes));
    relocations[relocationsUsed++] = static_cast<std::uint16_t>(objectsUsed - 1);
    std::memcpy(stringArea + stringBytes, text, static_cast<std::size_t>(length));
    stringBytes += length;
    // The closing zero is not counted in the object's length, but emitRun allows a byte for it.
    if (terminated) stringArea[stringBytes++] = 0;
}

void DPSChat::appendNumberArray(const float* values, int count) {
    // A number is kept here as a 4-byte float but leaves as an 8-byte object, so with 6 numbers
    // stored the next array starts at 48.
    appendObject(9, static_cast<std::uint16_t>(count), static_cast<std::uint32_t>(8 * numbersUsed));
    relocations[relocationsUsed++] = static_cast<std::uint16_t>(objectsUsed - 1);
    std::memcpy(numbers + numbersUsed, values, sizeof(float) * static_cast<std::size_t>(count));
    numbersUsed += count;
}

// ---- what is pending, and sending

void DPSChat::beginOperation() {
    // Batched drawing belongs to the present colour, font, clip and matrix, so it must be in the
    // buffer before another operator can change these. The level test comes last because emitting
    // adds objects.
    if (pendingCharacters) emitRun();
    if (pendingRectangles) emitRectangles();
    if (objectsUsed > objectFlushLevel) sendBuffer();
}

void DPSChat::emitRectangles() {
    const int n = pendingRectangles;
    if (n == 0) return;
    if (4 * n + numbersUsed > numberLimit || objectsUsed > objectFlushLevel) sendBuffer();
    appendNumberArray(&rectangles[0][0], 4 * n);
    // rectfill accepts an array of x, y, width and height groups, so one operator paints the whole
    // batch.
    appendOperator(nameRectfill);
    pendingRectangles = 0;
}

void DPSChat::emitRun() {
    const int n = pendingCharacters;
    if (n == 0) return;
    if (2 * n + numbersUsed > numberLimit || objectsUsed > objectFlushLevel ||
        stringBytes + runBytes + 1 > stringAreaSize) {
        sendBuffer();
    }
    appendReal(runX);
    appendReal(runY);
    appendOperator(nameMoveto);
    appendString(runText, runBytes, true);
    // xyshow moves by the given x and y pair after each character instead of the font's own width,
    // which lets one run hold strings from several places.
    appendNumberArray(&runAdvances[0][0], 2 * n);
    appendOperator(nameXyshow);
    pendingCharacters = 0;
    runBytes = 0;
}

// With 3 objects, 4 numbers and 5 text bytes, the text is padded to 8 and the total is 8 + 24 + 32
// + 8 = 72. Without a current context the contents are dropped, yet the counters are still reset.
void DPSChat::sendBuffer(bool full) {
    if (objectsUsed > 0) {
        const int rounded = (stringBytes + 3) & ~3;
        std::memset(stringArea + stringBytes, 0, static_cast<std::size_t>(rounded - stringBytes));
        put16(sequence + 2, static_cast<std::uint32_t>(objectsUsed));
        put32(sequence + 4, static_cast<std::uint32_t>(8 + 8 * objectsUsed + 8 * numbersUsed + rounded));
        if (stringBytes || numbersUsed) {
            const std::uint32_t toStrings = static_cast<std::uint32_t>(8 * objectsUsed + 8 * numbersUsed);
            const std::uint32_t toNumbers = static_cast<std::uint32_t>(8 * objectsUsed);
            // Offsets in a sequence count from the first object. With the same 3 objects and 4
            // numbers, an array's 0 becomes 24 and a string's 0 becomes 56.
            for (int i = 0; i < relocationsUsed; ++i) {
                std::uint8_t* o = sequence + 8 + 8 * relocations[i];
                put32(o + 4, get32(o + 4) + (o[0] == 9 ? toNumbers : toStrings));
            }
        }
        if (DrawingContext* context = DrawingContext::current()) {
            // The elements and strings go behind the objects, as the
            // sequence lays them out.
            std::uint8_t* tail = sequence + 8 + 8 * objectsUsed;
            for (int i = 0; i < numbersUsed; ++i, tail += 8) {
                writeObject(tail, 2, 0, std::bit_cast<std::uint32_t>(numbers[i]));
            }
            if (rounded) std::memcpy(tail, stringArea, static_cast<std::size_t>(rounded));
            context->setMoreToCome(full);
            context->writeBinaryObjectSequence(sequence,
                                               static_cast<std::size_t>(8 + 8 * objectsUsed + 8 * numbersUsed + rounded));
            context->setMoreToCome(false);
        }
    }
    objectsUsed = 0;
    relocationsUsed = 0;
    numbersUsed = 0;
    stringBytes = 0;
    // What was remembered is no longer trusted, also for the saved states:
    // anything may write to the context between two flushes.
    colorValid = 0;
    fontValid = 0;
    for (int i = 0; i < saveDepth && i < savedCacheDepth; ++i) {
        savedCaches[i].colorValid = 0;
        savedCaches[i].fontValid = 0;
    }
}

void DPSChat::flush() {
    if (pendingCharacters) emitRun();
    if (pendingRectangles) emitRectangles();
    sendBuffer(false);
    // Full buffers sent before may still be painting.
    if (DrawingContext* context = DrawingContext::current()) context->finishPainting();
}

// ---- primitive operators

void DPSChat::gsave() {
    // This may send a buffer, which voids the caches, so it must precede the copy below.
    beginOperation();
    appendOperator(nameGsave);
    if (saveDepth < savedCacheDepth) {
        savedCaches[saveDepth] = SavedCaches{cachedColor, colorValid, cachedFont, cachedFlip, fontValid};
    }
    // The depth counts on beyond the cache slots, so a deep grestore still pairs with its gsave;
    // such levels come back with both caches invalid.
    ++saveDepth;
}

void DPSChat::grestore() {
    beginOperation();
    appendOperator(nameGrestore);
    if (saveDepth == 0) {
        // Unbalanced: the context's state is not known any more.
        colorValid = 0;
        fontValid = 0;
        return;
    }
    --saveDepth;
    if (saveDepth < savedCacheDepth) {
        // The context returns to its saved colour and font, so the caches follow. After red,
        // gsave, blue and grestore, setting red again sends nothing, unless a buffer went out in
        // between.
        const SavedCaches& s = savedCaches[saveDepth];
        cachedColor = s.color;
        colorValid = s.colorValid;
        cachedFont = s.font;
        cachedFlip = s.flip;
        fontValid = s.fontValid;
    } else {
        colorValid = 0;
        fontValid = 0;
    }
}

#define DPSCHAT_PLAIN(method, index) \
    void DPSChat::method() {         \
        beginOperation();            \
        appendOperator(index);       \
    }

DPSCHAT_PLAIN(clip, nameClip)
DPSCHAT_PLAIN(initviewclip, nameInitviewclip)
DPSCHAT_PLAIN(newpath, nameNewpath)
DPSCHAT_PLAIN(closepath, nameClosepath)
DPSCHAT_PLAIN(fill, nameFill)
DPSCHAT_PLAIN(stroke, nameStroke)
DPSCHAT_PLAIN(matrix, nameMatrix)
DPSCHAT_PLAIN(currentmatrix, nameCurrentmatrix)
DPSCHAT_PLAIN(setmatrix, nameSetmatrix)

#undef DPSCHAT_PLAIN

#define DPSCHAT_TWO(method, index)            \
    void DPSChat::method(float a, float b) { \
        beginOperation();                    \
        appendReal(a);                       \
        appendReal(b);                       \
        appendOperator(index);               \
    }

DPSCHAT_TWO(moveto, nameMoveto)
DPSCHAT_TWO(lineto, nameLineto)
DPSCHAT_TWO(rmoveto, nameRmoveto)
DPSCHAT_TWO(rlineto, nameRlineto)
DPSCHAT_TWO(translate, nameTranslate)
DPSCHAT_TWO(scale, nameScale)

#undef DPSCHAT_TWO

void DPSChat::rotate(float degrees) {
    beginOperation();
    appendReal(degrees);
    appendOperator(nameRotate);
}

void DPSChat::setlinewidth(float width) {
    beginOperation();
    appendReal(width);
    appendOperator(nameSetlinewidth);
}

void DPSChat::setlinecap(int cap) {
    beginOperation();
    appendInteger(cap);
    appendOperator(nameSetlinecap);
}

void DPSChat::setlinejoin(int join) {
    beginOperation();
    appendInteger(join);
    appendOperator(nameSetlinejoin);
}

// Going through beginOperation keeps rectangles batched before a rectclip under the old clip.
void DPSChat::fourReals(float a, float b, float c, float d, int op) {
    beginOperation();
    appendReal(a);
    appendReal(b);
    appendReal(c);
    appendReal(d);
    appendOperator(op);
}

void DPSChat::rectclip(float x, float y, float w, float h) { fourReals(x, y, w, h, nameRectclip); }
void DPSChat::rectviewclip(float x, float y, float w, float h) { fourReals(x, y, w, h, nameRectviewclip); }
void DPSChat::rectstroke(float x, float y, float w, float h) { fourReals(x, y, w, h, nameRectstroke); }

void DPSChat::arc(float x, float y, float radius, float startAngle, float endAngle) {
    beginOperation();
    appendReal(x);
    appendReal(y);
    appendReal(radius);
    appendReal(startAngle);
    appendReal(endAngle);
    appendOperator(nameArc);
}

void DPSChat::show(const char* text) {
    if (!text || !*text) return;
    show(text, static_cast<int>(std::strlen(text)));
}

void DPSChat::show(const char* text, int count) {
    if (!text || count <= 0) return;
    beginOperation();
    showChecked(text, count);
}

void DPSChat::showChecked(const char* text, int count) {
    // A long string goes out in chunks that end on character boundaries;
    // each show moves the current point on, so the chunks join up.
    std::string_view rest(text, static_cast<std::size_t>(count));
    while (!rest.empty()) {
        std::size_t chunk = utf8PrefixWithin(rest, showChunkLimit);
        // A chunk of 0 would loop for ever, so up to 4 bytes, the longest UTF-8 character, go out
        // instead.
        if (chunk == 0) chunk = rest.size() < 4 ? rest.size() : 4;
        if (objectsUsed > objectFlushLevel || stringBytes + static_cast<int>(chunk) > showStringLimit) sendBuffer();
        appendString(rest.data(), static_cast<int>(chunk), false);
        appendOperator(nameShow);
        rest.remove_prefix(chunk);
    }
}

// ---- batched and cached operations

void DPSChat::rectfill(float x, float y, float width, float height) {
    // beginOperation is not used here, since it would emit the batch being built. Waiting text
    // goes first so that the fill lands over it.
    if (pendingCharacters) emitRun();
    if (pendingRectangles == maxRectangles) emitRectangles();
    float* r = rectangles[pendingRectangles++];
    r[0] = x;
    r[1] = y;
    r[2] = width;
    r[3] = height;
}

void DPSChat::showAt(const char* text, float x, float y) {
    if (!text) return;
    showAt(text, static_cast<int>(std::strlen(text)), x, y);
}

void DPSChat::showAt(const char* text, int count, float x, float y) {
    if (!text) return;
    if (pendingRectangles) emitRectangles();
    if (count <= 0) return;
    // Off the screen each string gets its own moveto and show, so characters advance by the font's
    // own widths.
    if (!drawsToScreen()) {
        moveto(x, y);
        show(text, count);
        return;
    }
    const std::string_view bytes(text, static_cast<std::size_t>(count));
    const std::size_t characters = utf8Length(bytes);
    if (characters > static_cast<std::size_t>(maxRunCharacters)) {
        if (pendingCharacters) emitRun();
        moveto(x, y);
        show(text, count);
        return;
    }
    if (cachedFont && dpm) dpm->setFont(cachedFont);
    if (static_cast<int>(characters) + pendingCharacters > maxRunCharacters) emitRun();
    if (pendingCharacters) {
        // The step to this string becomes the advance of the previous string's last character.
        // After "ab" at (10, 20) with widths of 6, penX is 16, the start of b; a string at (40,
        // 20) then gives b the advance 24, 0.
        runAdvances[pendingCharacters - 1][0] = x - penX;
        runAdvances[pendingCharacters - 1][1] = y - penY;
        penX = x;
        penY = y;
    } else {
        runX = penX = x;
        runY = penY = y;
    }
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* start = p;
        const char32_t c = utf8Next(p, end);
        std::memcpy(runText + runBytes, start, static_cast<std::size_t>(p - start));
        runBytes += static_cast<int>(p - start);
        const float w = dpm ? dpm->widthOfChar(c) : 0.0f;
        runAdvances[pendingCharacters][0] = w;
        runAdvances[pendingCharacters][1] = 0;
        ++pendingCharacters;
        // penX stops at the start of the last character, because that character's advance is
        // replaced if another string joins the run.
        if (p < end) penX += w;
    }
}

void DPSChat::setcolor(std::uint32_t colorWord) {
    // An unchanged colour returns before beginOperation, so rectangles of one colour can share a
    // batch.
    if (colorValid && colorWord == cachedColor) return;
    // Red is the low byte and the pattern number the high one: 0x020000FF is full red with pattern
    // 2.
    const float red = static_cast<float>(colorWord & 0xFF) / 255.0f;
    const float green = static_cast<float>((colorWord >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>((colorWord >> 16) & 0xFF) / 255.0f;
    setrgbcolor(red, green, blue, static_cast<int>(colorWord >> 24));
    cachedColor = colorWord;
    colorValid = 1;
}

void DPSChat::setrgbcolor(float red, float green, float blue, int pattern) {
    beginOperation();
    appendReal(red);
    appendReal(green);
    appendReal(blue);
    if (pattern == 0) {
        appendOperator(nameSetrgbcolor);
    } else {
        DrawingContext* context = DrawingContext::current();
        if (context && !context->isDrawingToScreen() && !patternsSent) {
            // The prolog bypasses the buffer, so the objects already in it must go first,
            // including the three colour components, which then wait on the operand stack.
            flush();
            context->writePostScript(patternPrologOpening());
            PSsetuppattern0();
            PSsetuppattern1();
            PSsetuppattern2();
            PSsetuppattern3();
            PSsetuppattern4();
            PSsetuppattern5();
            PSsetuppattern6();
            PSsetuppattern7();
            PSsetuppattern8();
            context->writePostScript(patternPrologClosing());
            patternsSent = 1;
        }
        if (stringBytes + 22 > stringAreaSize) sendBuffer();
        appendTextName("VornPatterns", 12);
        // Pattern 0 means a plain colour, so pattern 1 fetches entry 0.
        appendInteger(pattern - 1);
        appendOperator(nameGet);
        appendTextName("setpattern", 10);
    }
    // The context's colour is no longer the remembered word; setcolor marks
    // it valid again after calling here.
    colorValid = 0;
}

void DPSChat::setfont(const FontHandle* font, int flip) {
    if (!font) return;
    const int flipped = flip ? 1 : 0;
    if (fontValid && font == cachedFont && flipped == cachedFlip) return;
    // A pending run was measured with the old font and must be emitted before cachedFont changes.
    beginOperation();
    DrawingContext* context = DrawingContext::current();
    if (context && !context->isDrawingToScreen()) {
        flush();
        context->setFont(font->fontName(), font->matrix());
    } else {
        const std::string& name = font->fontName();
        const int length = static_cast<int>(name.size() > 0xFFFF ? 0xFFFF : name.size());
        if (objectsUsed > objectFlushLevel || stringBytes + length > stringAreaSize || numbersUsed + 6 > numberLimit) {
            sendBuffer();
        }
        float m[6];
        for (int i = 0; i < 6; ++i) m[i] = font->matrix()[static_cast<std::size_t>(i)];
        // Negating the y scale keeps letters upright where y runs down: 12 0 0 12 0 0 becomes 12 0
        // 0 -12 0 0.
        if (flipped) m[3] *= -1.0f;
        if (length > 0) {
            appendString(name.data(), length, false);
        } else {
            appendString("Helvetica", 9, false);
        }
        appendNumberArray(m, 6);
        appendOperator(nameSelectfont);
    }
    cachedFont = font;
    cachedFlip = flipped;
    fontValid = 1;
}

// Makes the next patterned colour off the screen send the pattern prolog again.
void DPSChat::startPrinting() { patternsSent = 0; }

void DPSChat::setinstance(int flag) {
    // Earlier drawing must reach the context before the instance mode changes, or it would be
    // painted in the new mode.
    flush();
    PSsetinstance(flag);
}

void DPSChat::hideinstance(float x, float y, float width, float height) {
    flush();
    PShideinstance(x, y, width, height);
}

}  // namespace vorn
