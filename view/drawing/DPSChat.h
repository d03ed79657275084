#pragma once
// The drawing object every view draws through (the global dpsc). It appends
// each operator and its operands to one binary object sequence in memory and
// sends the whole sequence to the current drawing context in one write when
// it is flushed. Filled rectangles are gathered into one number array for a
// single rectfill, runs of short strings into one xyshow with per-character
// advances from the text metrics (dpm). The last colour word and font set
// are remembered and not sent again while they hold; gsave and grestore
// save and restore what is remembered along with the context's state.
//
// A plain record: made zero-filled in drawingZone, then init; the areas
// are allocated once, so drawing allocates nothing.
//
// Spread over:
//   DPSChat.cpp        the byte sequence, the operators and their operands,
//                      what is remembered and the flush
//   DPSChatShapes.cpp  the composite shapes and their hit tests, built from
//                      those

#include "engine/FontProvider.h"

#include <QRectF>

#include <bit>
#include <cstdint>

namespace vorn {

struct DPSChat {
    static constexpr int stringAreaSize = 131072;
    static constexpr int showStringLimit = 120000;
    static constexpr int maxObjects = 8192;
    static constexpr int objectFlushLevel = 8176;
    static constexpr int numberAreaSize = 8208;
    static constexpr int numberLimit = 8191;
    // A run holds at most this many characters; its text is UTF-8, so the
    // text area is sized for four bytes a character.
    static constexpr int maxRunCharacters = 767;
    static constexpr int runSlots = 784;
    static constexpr int runTextSize = maxRunCharacters * 4 + 16;
    static constexpr int maxRectangles = 100;
    // Strings are sent in chunks of at most this many bytes: an object's
    // length field has 16 bits, and a chunk must fit the string area.
    static constexpr int showChunkLimit = 60000;
    static constexpr int savedCacheDepth = 32;

    struct SavedCaches {
        std::uint32_t color;
        int colorValid;
        const FontHandle* font;
        int flip;
        int fontValid;
    };

    int patternsSent;
    char* stringArea;
    int stringBytes;
    int numbersUsed;
    int objectsUsed;
    std::uint32_t cachedColor;
    int colorValid;
    const FontHandle* cachedFont;
    int fontValid;
    int cachedFlip;
    int pendingCharacters;
    int runBytes;
    char runText[runTextSize];
    float runAdvances[runSlots][2];
    float penX, penY;
    float runX, runY;
    float numbers[numberAreaSize];
    int pendingRectangles;
    float rectangles[104][4];
    // The header, then the top-level objects; when sent, the array
    // elements and the strings follow them here, so that the sequence goes
    // to the context whole, in one write it can run without copying.
    std::uint8_t sequence[8 + 8 * maxObjects + 8 * numberAreaSize + stringAreaSize];
    SavedCaches savedCaches[savedCacheDepth];
    int saveDepth;
    // The objects whose offsets are moved past the objects when sent:
    // strings, text names and number arrays, in order.
    int relocationsUsed;
    std::uint16_t relocations[maxObjects];

    void init();
    void free();

    // Primitive operators
    void gsave();
    void grestore();
    void clip();
    void initviewclip();
    void newpath();
    void closepath();
    void fill();
    void stroke();
    void matrix();
    void currentmatrix();
    void setmatrix();
    void moveto(float x, float y);
    void lineto(float x, float y);
    void rmoveto(float dx, float dy);
    void rlineto(float dx, float dy);
    void translate(float x, float y);
    void scale(float x, float y);
    void rotate(float degrees);
    void setlinewidth(float width);
    void setlinecap(int cap);
    void setlinejoin(int join);
    void rectclip(float x, float y, float width, float height);
    void rectviewclip(float x, float y, float width, float height);
    void rectstroke(float x, float y, float width, float height);
    void arc(float x, float y, float radius, float startAngle, float endAngle);
    void show(const char* text);
    // Exactly count bytes of text.
    void show(const char* text, int count);

    // Batched and cached operations
    void rectfill(float x, float y, float width, float height);
    void showAt(const char* text, float x, float y);
    // count bytes of text, which the caller guarantees are there.
    void showAt(const char* text, int count, float x, float y);
    void setcolor(std::uint32_t colorWord);
    void setrgbcolor(float red, float green, float blue, int pattern);
    void setfont(const FontHandle* font, int flip);
    void flush();
    void startPrinting();
    void setinstance(int flag);
    void hideinstance(float x, float y, float width, float height);

    // Composite operations (colours as red, green, blue and a pattern number)
    void framerect(float x, float y, float width, float height);
    void frameRectWithWidth(const QRectF& rect, float thickness);
    void rectFillAndStroke(float x, float y, float width, float height, float red, float green, float blue,
                           int pattern);
    void doBox(float x, float y, float size, float red, float green, float blue, int pattern);
    void doCross(float x, float y, float size, float red, float green, float blue, int pattern);
    void doTriangle(float x, float y, float size, float red, float green, float blue, int pattern);
    void doCircle(float x, float y, float size, float red, float green, float blue, int pattern);
    void doDiamond(float x, float y, float size, float red, float green, float blue, int pattern);
    void rotatedText(float x, float y, float angle, float offset, const char* text);
    void strokeline(float x, float y, const float* points, int count, float width);
    void hitLine(float x, float y, const float* points, int count, float testX, float testY, float width,
                 int* result);
    void drawpie(float radius, float startAngle, float endAngle, float red, float green, float blue, int pattern);
    void hitPie(float radius, float startAngle, float endAngle, float x, float y, int* result);
    // Leaves one gsave open for the caller to close.
    void offsetToAngle(float distance, float angle, float rotation);
    void oval(float x, float y, float width, float height, float lineWidth);
    void arrow(float x, float y, float dx, float dy);

    // Convenience forms
    void rectfill(const QRectF& rect) { rectfill(float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())); }
    void framerect(const QRectF& rect) { framerect(float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())); }
    void rectclip(const QRectF& rect) { rectclip(float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())); }

private:
    void beginOperation();
    void emitRun();
    void emitRectangles();
    // full: sent only because the buffer is full, the drawing going on.
    void sendBuffer(bool full = true);
    void fourReals(float a, float b, float c, float d, int op);
    void showChecked(const char* text, int count);
    void drawShape(int shape, float x, float y, float size, float red, float green, float blue, int pattern);
    void shapePath(int shape, float x, float y, float size, bool direct = false);

    std::uint8_t* nextObject();
    static void writeObject(std::uint8_t* at, std::uint8_t type, std::uint16_t length, std::uint32_t value);
    void appendObject(std::uint8_t type, std::uint16_t length, std::uint32_t value);
    void appendInteger(int value);
    void appendReal(float value);
    void appendOperator(int index);
    void appendTextName(const char* text, int length);
    void appendString(const char* text, int length, bool terminated);
    void appendNumberArray(const float* values, int count);
};

// Every operator is a few of these: inline, also for the composite shapes.
inline std::uint8_t* DPSChat::nextObject() { return sequence + 8 + 8 * objectsUsed++; }

inline void DPSChat::writeObject(std::uint8_t* o, std::uint8_t type, std::uint16_t length, std::uint32_t value) {
    o[0] = type;
    o[1] = 0;
    o[2] = static_cast<std::uint8_t>(length);
    o[3] = static_cast<std::uint8_t>(length >> 8);
    for (int i = 0; i < 4; ++i) o[4 + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void DPSChat::appendObject(std::uint8_t type, std::uint16_t length, std::uint32_t value) {
    writeObject(nextObject(), type, length, value);
}

inline void DPSChat::appendInteger(int value) { appendObject(1, 0, static_cast<std::uint32_t>(value)); }

inline void DPSChat::appendReal(float value) { appendObject(2, 0, std::bit_cast<std::uint32_t>(value)); }

inline void DPSChat::appendOperator(int index) { appendObject(0x83, 0xFFFF, static_cast<std::uint32_t>(index)); }

}  // namespace vorn
