/*
 * Turns a chart's settings into a flat run of typed values and back. The stream carries no field
 * names, so the writer and the reader must list the same fields in the same order and with the
 * same types; a field added to one needs the same place in the other. The series colours are
 * stored behind their count and each title behind a flag. The reader fills a copy of the chart,
 * raises an ArchiveError for a flag, count or length that cannot be right, and replaces the chart
 * after the last check.
 */
#include "charts/DrawChart.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <string>

namespace vorn {

namespace {

// An "i" value takes its type code and four bytes.
constexpr std::size_t kIntBytes = 5;

// The argument is the middle of a sentence, without a full stop: "has 0 series colours" becomes
// "The chart settings record has 0 series colours."
[[noreturn]] void damaged(const std::string& what) { throw ArchiveError("The chart settings record " + what + "."); }

// The flag keeps a missing title apart from an empty one: a missing title is a lone 0, an empty
// one is a 1 followed by an empty string.
void encodeTitle(TypedArchiver& a, const std::optional<std::string>& title) {
    a.encodeChar(title ? 1 : 0);
    if (title) a.encodeString(*title);
}

void decodeTitle(TypedUnarchiver& u, std::optional<std::string>& title) {
    const int present = u.decodeChar();
    // encodeTitle writes 0 or 1, so another value means the bytes here are not a title flag.
    if (present != 0 && present != 1) damaged("has a title flag of " + std::to_string(present));
    if (present) title = u.decodeString();
}

}  // namespace

ByteBuffer DrawChart::writeDrawChartRecord() const {
    TypedArchiver a;
    // Five bytes for each colour and 512 for the rest; the length of the titles is not counted.
    a.reserve(512 + 5 * colors.size());
    for (double v : {lineWidth, xMajTickSize, xMinTickSize, yMajTickSize, yMinTickSize, xMajTickLength, xMajTickStart,
                     xMinTickLength, xMinTickStart, yMajTickLength, yMajTickStart, yMinTickLength, yMinTickStart})
        a.encodeDouble(v);
    for (int v : {xMajTick, xMinTick, yMajTick, yMinTick}) a.encodeInt(v);
    for (double v : {barColumnSize, xLabelRot, yLabelRot}) a.encodeDouble(v);
    for (int v : {xMajHair, yMajHair, xMinHair, yMinHair, hasXBorder, hasYBorder, displayFormat, precision})
        a.encodeInt(v);
    a.encodeDouble(reservedSize);
    // The colour count goes last in this group, right before the colours. It has to equal the
    // number of words in colors, because the reader takes exactly that many ints.
    for (int v : {labelPosition, scatterGraphType, chartType, orientation_, colorCount()}) a.encodeInt(v);
    // Colour words travel as signed ints and are cast back by the reader.
    for (ColorWord word : colors) a.encodeInt(static_cast<std::int32_t>(word));
    a.encodeInt(static_cast<std::int32_t>(inkColor));
    for (int v : {reserved1, rows, cols}) a.encodeInt(v);
    encodeTitle(a, xTitle);
    encodeTitle(a, yTitle);
    encodeTitle(a, firstTitle);
    encodeTitle(a, secondTitle);
    for (int v : {xTitleIsCellRef, yTitleIsCellRef, firstTitleIsCellRef, secondTitleIsCellRef, autoScale, legendLocation})
        a.encodeInt(v);
    for (double v : {xMax, xMin, yMax, yMin}) a.encodeDouble(v);
    for (int v : {logScale, candleStick, wireFrame, showBase}) a.encodeInt(v);
    a.encodeDouble(xRot);
    a.encodeDouble(yRot);
    a.encodeInt(hasBarColumnLine);
    a.encodeDouble(barColumnLineWidth);
    a.encodeInt(reserved2);
    a.encodeDouble(reserved3);
    a.encodeInt(reserved4);
    return a.takeData();
}

void DrawChart::readDrawChartRecord(ByteView record) {
    // Read into a copy so that a damaged record changes nothing.
    DrawChart c = *this;
    TypedUnarchiver u = TypedUnarchiver::viewing(record);
    // The pointers lead into the copy c, in the order of the writer's list.
    for (double* v : {&c.lineWidth, &c.xMajTickSize, &c.xMinTickSize, &c.yMajTickSize, &c.yMinTickSize,
                      &c.xMajTickLength, &c.xMajTickStart, &c.xMinTickLength, &c.xMinTickStart, &c.yMajTickLength,
                      &c.yMajTickStart, &c.yMinTickLength, &c.yMinTickStart})
        *v = u.decodeDouble();
    for (int* v : {&c.xMajTick, &c.xMinTick, &c.yMajTick, &c.yMinTick}) *v = u.decodeInt();
    for (double* v : {&c.barColumnSize, &c.xLabelRot, &c.yLabelRot}) *v = u.decodeDouble();
    for (int* v : {&c.xMajHair, &c.yMajHair, &c.xMinHair, &c.yMinHair, &c.hasXBorder, &c.hasYBorder, &c.displayFormat,
                   &c.precision})
        *v = u.decodeInt();
    c.reservedSize = u.decodeDouble();
    for (int* v : {&c.labelPosition, &c.scatterGraphType, &c.chartType, &c.orientation_}) *v = u.decodeInt();
    // The count has no field of its own to fill; it sets the size of c.colors below.
    const std::int32_t n = u.decodeInt();
    // A chart has at least one series colour. This test also keeps a negative count from becoming
    // a huge size in the cast that follows.
    if (n < 1) damaged("has " + std::to_string(n) + " series colours");
    // Compares the count with the bytes left before memory is taken for it: with 50 bytes left
    // there is room for 10 ints, so a count of 11 is refused here.
    if (static_cast<std::size_t>(n) > (record.size() - u.position()) / kIntBytes)
        damaged("has " + std::to_string(n) + " series colours, more than it holds");
    c.colors.assign(static_cast<std::size_t>(n), 0);
    for (ColorWord& word : c.colors) word = static_cast<ColorWord>(u.decodeInt());
    c.inkColor = static_cast<ColorWord>(u.decodeInt());
    for (int* v : {&c.reserved1, &c.rows, &c.cols}) *v = u.decodeInt();
    decodeTitle(u, c.xTitle);
    decodeTitle(u, c.yTitle);
    decodeTitle(u, c.firstTitle);
    decodeTitle(u, c.secondTitle);
    for (int* v : {&c.xTitleIsCellRef, &c.yTitleIsCellRef, &c.firstTitleIsCellRef, &c.secondTitleIsCellRef, &c.autoScale,
                   &c.legendLocation})
        *v = u.decodeInt();
    for (double* v : {&c.xMax, &c.xMin, &c.yMax, &c.yMin}) *v = u.decodeDouble();
    for (int* v : {&c.logScale, &c.candleStick, &c.wireFrame, &c.showBase}) *v = u.decodeInt();
    c.xRot = u.decodeDouble();
    c.yRot = u.decodeDouble();
    c.hasBarColumnLine = u.decodeInt();
    c.barColumnLineWidth = u.decodeDouble();
    c.reserved2 = u.decodeInt();
    c.reserved3 = u.decodeDouble();
    c.reserved4 = u.decodeInt();
    // Bytes left over mean the record was not laid out as this reader expects, so the values
    // already read are not used either.
    if (!u.atEnd()) damaged("goes on past its last value");
    *this = std::move(c);
}

}  // namespace vorn
