#pragma once
// A named print set-up of a workbook: its print ranges, flags, print info and
// page tags, and the record in which the workbook file stores it. Copies own
// everything they hold, so no two report formats share a range or a print
// info.

#include "platform/foundation/ByteBuffer.h"
#include "platform/kit/PrintInfo.h"
#include "reports/RangeObject.h"
#include "reports/ReportTag.h"
#include "workbook/WorkbookTables.h"

#include <string>
#include <vector>

namespace vorn {

class ReportFormat : public ReportTableEntry {
public:
    ReportFormat() { init(); }

    // Fields as a new report format has them; the print info is a copy of
    // the shared one.
    void init();
    void free() { init(); }

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    int rangeCount() const { return static_cast<int>(ranges.size()); }
    // Empty text and sizing 0 outside the list.
    std::string getRange(int index) const;
    int getSizing(int index) const;
    void setSizing(int index, int sizing);
    // An index at or past the end appends; a negative one does nothing.
    void setRange(int index, const std::string& text);

    void addTag(const ReportTag& tag) { tags.push_back(tag); }
    int tagCount() const { return static_cast<int>(tags.size()); }
    const ReportTag& tagAtIndex(int index) const { return tags[static_cast<std::size_t>(index)]; }

    void copyFrom(const ReportFormat& source) { *this = source; }

    float getPageWid() const { return printInfo.paperWidth; }
    float getPageHi() const { return printInfo.paperHeight; }
    void setPageWid(float value) { printInfo.paperWidth = value; }
    void setPageHi(float value) { printInfo.paperHeight = value; }
    void setMargins(float left, float right, float top, float bottom);
    void getMargins(float& left, float& right, float& top, float& bottom) const;
    void setScale(float value) { printInfo.scalingFactor = value; }
    float getScale() const { return printInfo.scale(); }
    const PrintInfo& getPrintInfo() const { return printInfo; }
    void setPrintInfo(const PrintInfo& info) { printInfo = info; }

    void updateRanges(const std::string& oldSheetName, const std::string& newSheetName) override;

    ByteBuffer writeReportFormatRecord() const;
    // Raises ArchiveError on a damaged record, leaving this one as it was.
    void readReportFormatRecord(const ByteBuffer& record);

    std::string name;
    std::vector<RangeObject> ranges;
    int showGrid = 1;
    int showTitles = 1;
    int printAcross = 1;
    PrintInfo printInfo;
    int ignorePage = 1;
    std::vector<ReportTag> tags;
};

}  // namespace vorn
