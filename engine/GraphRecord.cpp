#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/TbFont.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cmath>
#include <string>

namespace vorn {

namespace {

// Beyond any sheet: 1,000,000 rows of the largest height are 3.3e10 points,
// but no frame the program makes comes near this.
constexpr double kMaxGraphExtent = 1.0e9;

[[noreturn]] void damaged(const std::string& what) { throw ArchiveError("The graph record " + what + "."); }

void encodeRect(TypedArchiver& a, const VRect& r) {
    a.encodeFloat(static_cast<float>(r.x));
    a.encodeFloat(static_cast<float>(r.y));
    a.encodeFloat(static_cast<float>(r.width));
    a.encodeFloat(static_cast<float>(r.height));
}

VRect decodeRect(TypedUnarchiver& u, const char* what) {
    VRect r;
    r.x = u.decodeFloat();
    r.y = u.decodeFloat();
    r.width = u.decodeFloat();
    r.height = u.decodeFloat();
    for (double v : {r.x, r.y, r.width, r.height})
        if (!std::isfinite(v) || std::fabs(v) > kMaxGraphExtent) damaged(std::string("has a ") + what + " out of bounds");
    if (r.width < 0.0 || r.height < 0.0) damaged(std::string("has a ") + what + " of negative size");
    return r;
}

void encodeAddress(TypedArchiver& a, CellAddress address) { a.encodeDoubleBits(address.bits); }
CellAddress decodeAddress(TypedUnarchiver& u) { return CellAddress{u.decodeDoubleBits()}; }

void encodeOptionalText(TypedArchiver& a, const std::optional<std::string>& text) {
    a.encodeChar(text ? 1 : 0);
    if (text) a.encodeString(*text);
}

std::optional<std::string> decodeOptionalText(TypedUnarchiver& u) {
    const int present = u.decodeChar();
    if (present != 0 && present != 1) damaged("has a title flag of " + std::to_string(present));
    if (!present) return std::nullopt;
    return u.decodeString();
}

}  // namespace

ByteBuffer Graph::writeGraphRecord() const {
    TypedArchiver a;
    a.reserve(512 + image.size() + rtfData.size());
    a.encodeInt(graphNumber);
    a.encodeUShort(dataSheet);
    encodeRect(a, frame);
    encodeRect(a, bounds);
    encodeAddress(a, dataStart);
    encodeAddress(a, dataEnd);
    a.encodeInt(type);
    for (ColorWord word : colors) a.encodeInt(static_cast<std::int32_t>(word));
    for (int font : fonts) a.encodeInt(font);
    a.encodeInt(order);
    a.encodeInt(topRowLabels);
    a.encodeInt(leftColumnLabels);
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) {
        encodeAddress(a, extraStart[i]);
        encodeAddress(a, extraEnd[i]);
    }
    a.encodeInt(singleXRange);
    a.encodeInt(layer);
    a.encodeInt(hasClearBkg);
    a.encodeInt(borderWidth);
    a.encodeInt(hasClear3D);
    a.encodeInt(hasClearLegend);
    a.encodeInt(static_cast<std::int32_t>(bkgColor));
    a.encodeInt(static_cast<std::int32_t>(borderColor));
    a.encodeInt(static_cast<std::int32_t>(threeDColor));
    a.encodeInt(static_cast<std::int32_t>(legendColor));
    a.encodeString(name);
    a.encodeData(chart ? chart->writeRecord() : keptChartRecord);
    a.encodeInt(reservedFlag);
    encodeAddress(a, topTitleStart);
    encodeAddress(a, topTitleEnd);
    encodeAddress(a, sideTitleStart);
    encodeAddress(a, sideTitleEnd);
    encodeOptionalText(a, topTitleText);
    encodeOptionalText(a, sideTitleText);
    a.encodeInt(xyDisplayFormat);
    a.encodeInt(xyPrecision);
    if (isImage()) a.encodeData(image);
    // What the older record left out: the content of a rich-text box, a
    // command button's title, command and argument, and the sheets of the
    // extra and title ranges.
    a.encodeData(rtfData);
    a.encodeString(text);
    a.encodeString(commandName);
    a.encodeString(commandArgument);
    for (std::uint16_t key : extraSheet) a.encodeUShort(key);
    a.encodeUShort(topTitleSheet);
    a.encodeUShort(sideTitleSheet);
    return a.takeData();
}

void Graph::readGraphRecord(ByteView record, Cells* store, const TbFont* fontMap) {
    // Read into a graph of its own so that a damaged record changes nothing.
    Graph g;
    g.init(store, VRect{});
    TypedUnarchiver u = TypedUnarchiver::viewing(record);
    (void)u.decodeInt();  // the number: the sheet's own is kept
    g.dataSheet = u.decodeUShort();
    g.frame = decodeRect(u, "frame");
    g.bounds = decodeRect(u, "drawing rectangle");
    g.dataStart = decodeAddress(u);
    g.dataEnd = decodeAddress(u);
    g.type = u.decodeInt();
    if (!isKnownGraphType(g.type)) damaged("has the unknown type " + std::to_string(g.type));
    for (ColorWord& word : g.colors) word = static_cast<ColorWord>(u.decodeInt());
    for (int& font : g.fonts) {
        const int stored = u.decodeInt();
        if (fontMap && (stored < 0 || stored >= fontMap->numFonts()))
            damaged("names the font " + std::to_string(stored) + " past the font table");
        font = fontMap ? fontMap->getMatch(stored) : stored;
    }
    g.order = u.decodeInt();
    g.topRowLabels = u.decodeInt();
    g.leftColumnLabels = u.decodeInt();
    for (std::size_t i = 0; i < kGraphExtraRanges; ++i) {
        g.extraStart[i] = decodeAddress(u);
        g.extraEnd[i] = decodeAddress(u);
    }
    g.singleXRange = u.decodeInt();
    g.layer = u.decodeInt();
    g.hasClearBkg = u.decodeInt();
    g.borderWidth = u.decodeInt();
    g.hasClear3D = u.decodeInt();
    g.hasClearLegend = u.decodeInt();
    g.bkgColor = static_cast<ColorWord>(u.decodeInt());
    g.borderColor = static_cast<ColorWord>(u.decodeInt());
    g.threeDColor = static_cast<ColorWord>(u.decodeInt());
    g.legendColor = static_cast<ColorWord>(u.decodeInt());
    g.name = u.decodeString();
    const ByteView chartRecord = u.decodeDataView();
    if (g.chart)
        g.chart->readRecord(chartRecord);
    else
        g.keptChartRecord.assign(chartRecord.begin(), chartRecord.end());
    g.reservedFlag = u.decodeInt();
    g.topTitleStart = decodeAddress(u);
    g.topTitleEnd = decodeAddress(u);
    g.sideTitleStart = decodeAddress(u);
    g.sideTitleEnd = decodeAddress(u);
    g.topTitleText = decodeOptionalText(u);
    g.sideTitleText = decodeOptionalText(u);
    g.xyDisplayFormat = u.decodeInt();
    g.xyPrecision = u.decodeInt();
    if (g.isImage()) g.image = u.decodeData();
    // A record without the tail: no content or title, ranges on the
    // graph's own sheet (as init left them).
    if (!u.atEnd()) {
        g.rtfData = u.decodeData();
        g.text = u.decodeString();
        g.commandName = u.decodeString();
        g.commandArgument = u.decodeString();
        for (std::uint16_t& key : g.extraSheet) key = u.decodeUShort();
        g.topTitleSheet = u.decodeUShort();
        g.sideTitleSheet = u.decodeUShort();
    }
    if (!u.atEnd()) damaged("goes on past its last value");
    // A chart never takes more of a sheet than the sheet has: a range past
    // it is what deleting a sheet's last rows leaves, or a damaged or
    // hostile file's, and ends at the sheet's edge (a sheet not read yet
    // bounds nothing here; drawing bounds it).
    if (g.chart && g.clampRangesToSheets()) vornLog("A chart's range past its sheet now ends at the sheet's edge");
    g.cacheValid = 0;
    g.graphNumber = graphNumber;
    g.hidden = hidden;
    *this = std::move(g);
    if (chart) chart->setGraph(this);
    setChartSize();
}

}  // namespace vorn
