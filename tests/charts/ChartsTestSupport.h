#pragma once
// Graphs with their chart renderers: the charts layer installed for the
// test, a store behind a recording bridge, records taken apart into their
// typed values and put together again with one value changed, and sheets
// saved and loaded through the sheet records (tests/common/SheetRecordBytes.h).

#include "tests/common/SheetRecordBytes.h"
#include "tests/engine/CellTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/DrawChart.h"
#include "document/ArchiveHead.h"
#include "document/DocumentAlerts.h"
#include "document/RangePaste.h"
#include "engine/Sheet.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

// Installs the charts layer and counts the alerts of the test.
class ChartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFactory_ = setGraphRendererFactory(nullptr);
        previousPaste_ = setGraphPasteRoutine(nullptr);
        installCharts();
        setDocumentAlertHandler([this](const std::string& title, const std::string& message, const std::string&,
                                       const std::string&, const std::string&) {
            alerts.push_back(title + ": " + message);
            return kDocumentAlertDefault;
        });
    }
    void TearDown() override {
        setDocumentAlertHandler(nullptr);
        setGraphRendererFactory(previousFactory_);
        setGraphPasteRoutine(previousPaste_);
    }

    std::vector<std::string> alerts;

private:
    GraphRendererFactory previousFactory_ = nullptr;
    GraphPasteRoutine previousPaste_ = nullptr;
};

// One typed value of a stream, kept by its code and its bits or bytes.
struct StreamItem {
    char code = 0;
    std::uint64_t bits = 0;
    ByteBuffer data;
};

inline std::vector<StreamItem> itemsOf(const ByteBuffer& stream) {
    TypedUnarchiver u(stream);
    std::vector<StreamItem> items;
    while (!u.atEnd()) {
        StreamItem item;
        item.code = u.peekType();
        switch (item.code) {
        case 'i': item.bits = static_cast<std::uint32_t>(u.decodeInt()); break;
        case 'I': item.bits = u.decodeUInt(); break;
        case 'S': item.bits = u.decodeUShort(); break;
        case 'c': item.bits = static_cast<std::uint8_t>(u.decodeChar()); break;
        case 'f': item.bits = std::bit_cast<std::uint32_t>(u.decodeFloat()); break;
        case 'd': item.bits = u.decodeDoubleBits(); break;
        default: item.data = u.decodeData(); break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

inline ByteBuffer streamOf(const std::vector<StreamItem>& items) {
    TypedArchiver a;
    for (const StreamItem& item : items) {
        switch (item.code) {
        case 'i': a.encodeInt(static_cast<std::int32_t>(item.bits)); break;
        case 'I': a.encodeUInt(static_cast<std::uint32_t>(item.bits)); break;
        case 'S': a.encodeUShort(static_cast<std::uint16_t>(item.bits)); break;
        case 'c': a.encodeChar(static_cast<std::int8_t>(item.bits)); break;
        case 'f': a.encodeFloat(std::bit_cast<float>(static_cast<std::uint32_t>(item.bits))); break;
        case 'd': a.encodeDoubleBits(item.bits); break;
        default: a.encodeData(item.data); break;
        }
    }
    return a.takeData();
}

inline StreamItem intItem(std::int32_t v) { return StreamItem{'i', static_cast<std::uint32_t>(v), {}}; }
inline StreamItem floatItem(float v) { return StreamItem{'f', std::bit_cast<std::uint32_t>(v), {}}; }
inline StreamItem charItem(std::int8_t v) { return StreamItem{'c', static_cast<std::uint8_t>(v), {}}; }

// Positions of values in a graph record without title texts.
inline constexpr std::size_t kFrameXItem = 2;
inline constexpr std::size_t kFrameWidthItem = 4;
inline constexpr std::size_t kFrameHeightItem = 5;
inline constexpr std::size_t kTypeItem = 12;
inline constexpr std::size_t kFirstFontItem = 23;
inline constexpr std::size_t kNameEncodingItem = 55;
inline constexpr std::size_t kChartRecordItem = 57;
inline constexpr std::size_t kTopTitleFlagItem = 63;
// In the renderer record: the colour count, and the first title flag after n colours.
inline constexpr std::size_t kColorCountItem = 33;
inline std::size_t xTitleFlagItem(std::size_t colors) { return 38 + colors; }

}  // namespace vorn
