#pragma once
// What opening an Excel workbook file reads of it: the stream's records are
// walked from the workbook's BOF, nesting into each substream; the sheet
// names (BOUNDSHEET), the colour palette (PALETTE) and the shared strings
// (SST with its CONTINUE records) are read and checked, and the walk says
// what it found. No cell is imported and no workbook is made: the caller only
// tells the user (excelConversionMessage).
//
// Every count and length is checked against the bytes its record holds: a
// damaged file raises ExcelError naming what is wrong, an encrypted one
// (FILEPASS) ExcelPasswordProtected.

#include "document/ExcelArchiver.h"
#include "document/ExcelError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct ExcelWorkbookSummary {
    std::uint32_t fileType = 0;  // 2, 3, 4, 5 or 97
    std::vector<std::string> sheetNames;
    std::vector<std::string> sharedStrings;  // the unique ones, UTF-8
    std::vector<std::uint32_t> palette;      // colour words
};

// Reads the file at path; raises ExcelError with "Unable to Open <path>"
// when it cannot be read at all.
ExcelWorkbookSummary initAndLoadExcel(const std::string& path);
// The same over an archiver opened on a file's bytes.
ExcelWorkbookSummary initAndLoadExcel(ExcelArchiver& archiver);

// What the "Vorn/Excel Conversion" alert says of a walked file.
std::string excelConversionMessage(const std::string& path, const ExcelWorkbookSummary& summary);

// The readers of single records, each given the record's data.
namespace WorkbookExcelStuff {
// The read mode of a BOF: 2 for a workbook globals substream, 1 for a sheet,
// 0 otherwise.
int _setReadMode(ByteView bof);
void _readPalette(ByteView data, std::vector<std::uint32_t>& into);
// The SST record's data followed by the data of its CONTINUE records.
void _readStringTable(const std::vector<ByteView>& segments, std::vector<std::string>& into);
// A BOUNDSHEET's sheet name; codePage is the file's CODEPAGE (0 for none).
std::string _readBoundSheetRecord(ByteView data, std::uint32_t fileType, std::uint16_t codePage);
}  // namespace WorkbookExcelStuff

}  // namespace vorn
