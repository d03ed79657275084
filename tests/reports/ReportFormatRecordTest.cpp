// The report-format record: what it keeps, byte-for-byte round trips, and
// the damaged records a reader must refuse whole.
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "reports/ReportFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// Most values differ from those of a new report, so one lost on the way to the record or back
// shows up. The name has a character outside ASCII, and the three tags differ in kind and in the
// fields they fill.
ReportFormat sample() {
    ReportFormat rf;
    rf.setName("Quarterly é");
    rf.setRange(0, "\"Sheet 2\"!B2..D9 s=A2:A9 t=B1:D1");
    // Index 5 is past the end, so the range is appended as the second one and is read back at
    // index 1.
    rf.setRange(5, "g=Sales chart");
    rf.setSizing(1, 2);
    rf.showGrid = 0;
    rf.printAcross = 0;
    rf.ignorePage = 0;
    rf.setPageWid(595);
    rf.setPageHi(842);
    rf.setMargins(36, 559, 806, 36);
    rf.setScale(0.5f);
    ReportTag text;
    text.type = kTagText;
    text.mode = 0;
    text.x = 40, text.y = 800, text.width = 200, text.height = 20;
    text.text = "Page &p of &n";
    text.hasFont = true;
    text.fontName = "Helvetica-Bold";
    text.fontSize = 14;
    rf.addTag(text);
    ReportTag image;
    image.type = kTagImage;
    image.mode = 0;
    image.needsPath = true;
    image.path = "/tmp/logo.png";
    rf.addTag(image);
    ReportTag page;
    page.type = kTagPageNumber;
    page.text = "-#-";
    rf.addTag(page);
    return rf;
}

}  // namespace

TEST(ReportFormatRecordTest, ANewReportFormatStartsFromTheSharedPrintInfo) {
    const ReportFormat rf;
    EXPECT_TRUE(rf.getName().empty());
    EXPECT_EQ(rf.rangeCount(), 0);
    EXPECT_EQ(rf.tagCount(), 0);
    // The four flags are all 1 in a new report, and one sum checks them together.
    EXPECT_EQ(rf.showGrid + rf.showTitles + rf.printAcross + rf.ignorePage, 4);
    EXPECT_EQ(rf.getPrintInfo(), PrintInfo::shared());
    // Filled in the order left, right, top, bottom.
    float l, r, t, b;
    rf.getMargins(l, r, t, b);
    EXPECT_EQ(l, 72);
    EXPECT_EQ(r, 540);
    EXPECT_EQ(t, 720);
    EXPECT_EQ(b, 72);
    // An index outside the list gives an empty text or a sizing of 0 and no error, negative ones
    // included.
    EXPECT_EQ(rf.getRange(3), "");
    EXPECT_EQ(rf.getSizing(-1), 0);
}

TEST(ReportFormatRecordTest, WritingAndReadingKeepsEverythingByteForByte) {
    const ReportFormat rf = sample();
    const ByteBuffer record = rf.writeReportFormatRecord();
    ReportFormat read;
    read.readReportFormatRecord(record);
    EXPECT_EQ(read.getName(), "Quarterly é");
    ASSERT_EQ(read.rangeCount(), 2);
    EXPECT_EQ(read.getRange(1), "g=Sales chart");
    EXPECT_EQ(read.getSizing(1), 2);
    EXPECT_EQ(read.showGrid, 0);
    EXPECT_EQ(read.showTitles, 1);
    EXPECT_EQ(read.printAcross, 0);
    EXPECT_EQ(read.ignorePage, 0);
    EXPECT_EQ(read.getPrintInfo(), rf.getPrintInfo());
    EXPECT_EQ(read.tags, rf.tags);
    // Writing the copy again also catches a loss in fields that the checks above do not name.
    EXPECT_EQ(read.writeReportFormatRecord(), record);
}

TEST(ReportFormatRecordTest, CopiesOwnTheirRanges) {
    const ReportFormat source = sample();
    ReportFormat copy;
    // The copy is changed after this call and the source must not notice, so the two cannot share
    // their lists of ranges.
    copy.copyFrom(source);
    copy.setRange(0, "A1");
    copy.setSizing(0, 2);
    EXPECT_EQ(source.getRange(0), "\"Sheet 2\"!B2..D9 s=A2:A9 t=B1:D1");
    EXPECT_EQ(source.getSizing(0), 0);
}

TEST(ReportFormatRecordTest, RenamingASheetReplacesEachQuotedNameOnce) {
    ReportFormat rf;
    rf.setRange(0, "\"A\"::A1 and \"A\"");
    rf.setRange(1, "\"B\"::A1");
    // The new name holds a quote, so the replacement itself begins with the quoted old name. The
    // search has to go on behind each replacement; starting over from the front would match it
    // again without end.
    rf.updateRanges("A", "A\"x");
    EXPECT_EQ(rf.getRange(0), "\"A\"x\"::A1 and \"A\"x\"");
    EXPECT_EQ(rf.getRange(1), "\"B\"::A1");
}

TEST(ReportFormatRecordTest, StoredValuesOutsideTheirRangeReadAsDefaults) {
    // A sizing of 5, no scaling factor, and margins that cross.
    TypedArchiver out;
    out.encodeString("R");
    out.encodeInt(1);
    out.encodeString("A1");
    // The sizing follows its range's text. 5 is no known sizing and reads as 0.
    out.encodeInt(5);
    for (int i = 0; i < 3; ++i) out.encodeChar(1);
    // The print info is a dictionary: a count, then for each entry its key, a type character and
    // the value.
    out.encodeInt(2);
    out.encodeString("NSLeftMargin");
    out.encodeChar('f');
    // A left margin of 500 lies beyond the right one of 100. Either could be valid alone, so the
    // pair is judged together and both go back to 72 and 540.
    out.encodeFloat(500);
    out.encodeString("NSRightMargin");
    out.encodeChar('f');
    out.encodeFloat(100);
    // No tags, then the int that closes the record.
    out.encodeInt(0);
    out.encodeInt(1);
    ReportFormat rf;
    rf.readReportFormatRecord(out.takeData());
    EXPECT_EQ(rf.getSizing(0), 0);
    EXPECT_EQ(rf.getScale(), 1.0f);
    EXPECT_EQ(rf.getPrintInfo().leftMargin, 72);
    EXPECT_EQ(rf.getPrintInfo().rightMargin, 540);
}

TEST(ReportFormatRecordTest, ScalingFactorsThatAreNoPositiveNumberPrintAtActualSize) {
    // NaN is listed because it is neither above nor below zero, so a check for values of zero or
    // less would miss it.
    for (float factor : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ReportFormat rf;
        rf.setScale(factor);
        ReportFormat read;
        read.readReportFormatRecord(rf.writeReportFormatRecord());
        EXPECT_EQ(read.getScale(), 1.0f) << factor;
    }
}

TEST(ReportFormatRecordTest, DamagedRecordsAreRefusedAndLeaveTheReportAsItWas) {
    const ByteBuffer good = sample().writeReportFormatRecord();
    struct Case {
        const char* what;
        ByteBuffer record;
    };
    // Writes a record with a single tag whose kind stands twice, once before the tag and once
    // inside it. Passing two different values makes them disagree, and width allows a frame that
    // is not finite.
    auto withTag = [](int kind, int typeInside, float width = 0.0f) {
        ReportFormat rf;
        TypedArchiver out;
        out.encodeString("T");
        out.encodeInt(0);
        for (int i = 0; i < 3; ++i) out.encodeChar(1);
        rf.getPrintInfo().encodeDictionary(out);
        out.encodeInt(1);
        out.encodeInt(kind);
        ReportTag tag;
        tag.type = typeInside;
        tag.width = width;
        tag.encode(out);
        out.encodeInt(1);
        return out.takeData();
    };
    // The record stops right after the count, so any positive count promises more ranges than
    // there are bytes.
    auto withCount = [](int ranges) {
        TypedArchiver out;
        out.encodeString("C");
        out.encodeInt(ranges);
        return out.takeData();
    };
    const std::vector<Case> cases = {
        {"truncated", ByteBuffer(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"a negative range count", withCount(-1)},
        {"a range count past the bytes", withCount(1000000)},
        {"tag kind 7", withTag(7, 7)},
        {"tag kind 8", withTag(8, 8)},
        {"tag kind 10", withTag(10, 10)},
        {"a text tag holding an image", withTag(5, 9)},
        {"a tag frame of NaN width", withTag(5, 5, std::numeric_limits<float>::quiet_NaN())},
        {"a tag frame of infinite width", withTag(5, 5, std::numeric_limits<float>::infinity())},
        {"mistyped first field", [] {
             // An int stands where the name is expected; the archive stores types along with
             // values, so the mismatch is noticed.
             TypedArchiver out;
             out.encodeInt(3);
             return out.takeData();
         }()},
    };
    for (const Case& c : cases) {
        // The report is already filled, so a reader that stored fields before it failed would show
        // in the bytes compared below.
        ReportFormat rf = sample();
        EXPECT_THROW(rf.readReportFormatRecord(c.record), ArchiveError) << c.what;
        EXPECT_EQ(rf.writeReportFormatRecord(), good) << c.what;
    }
    // The same helper with matching kinds and a finite frame loads, which shows that the cases
    // above fail for their damage and not for the way the record was built.
    EXPECT_NO_THROW(ReportFormat().readReportFormatRecord(withTag(5, 5)));
}

}  // namespace vorn
