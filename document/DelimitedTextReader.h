#pragma once
// Delimited text read into a sheet a block at a time, as it arrives from a
// file, so that only the cells and one block are held at once.
//
// Fields follow the usual quoting of delimited text: a field that begins
// with a double quote runs to the next quote that is not doubled, and may
// hold the delimiters and line ends; a doubled quote inside stands for one;
// what follows the closing quote up to the next delimiter is kept as it
// stands. A quote anywhere else is an ordinary character. With a line end
// (LF or CR) as the row delimiter, CR LF is one row end. When either
// delimiter holds a quote, quotes are not treated specially.
//
// Each field is entered into its cell as if typed (an empty field leaves
// the cell alone); NUL bytes are dropped. Rows past the last coordinate are
// dropped, and so are fields past the last column.
//
// DelimitedTextReader.cpp holds the reader, TabTextFileImport.cpp the
// import of a whole file (RangeText.h).

#include "engine/CellAddress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class Sheet;

class DelimitedTextReader {
public:
    // Delimiters decoded already (decodeDelimiter).
    DelimitedTextReader(Sheet& sheet, std::string colDelim, std::string rowDelim);

    // Reads the next block of UTF-8 text; last says no more follows. A row
    // that runs past the block waits for the next one. False when the
    // column delimiter is empty and a line holds text ("Column delimiter
    // may be invalid"): nothing more is read.
    bool feed(std::string_view block, bool last);

    // Whether the sheet grew to hold what was read.
    bool grew() const { return grew_; }
    // Rows read so far.
    std::int64_t rows() const { return row_; }

private:
    enum class Scan { Row, Incomplete, BadColumnDelimiter };
    // Scans one row from at; on Row, at moves past its end.
    Scan scanRow(std::string_view text, std::size_t& at, bool last);
    void enterRow();

    Sheet& sheet_;
    std::string colDelim_;
    std::string rowDelim_;
    bool quoting_;
    bool lineEnd_;  // the row delimiter is LF or CR alone
    std::string pending_;  // the start of a row that ran past its block
    std::vector<std::string> fields_;
    std::size_t fieldCount_ = 0;
    std::string scratch_;
    std::int64_t row_ = 0;
    bool endedByDelimiter_ = false;  // the last row read ended with the row delimiter
    bool grew_ = false;
    bool stopped_ = false;
};

// The text of one field for export: as it stands, or in double quotes
// (inner quotes doubled) when it holds a delimiter, a quote, CR or LF.
void appendExportField(std::string& out, std::string_view field, std::string_view colDelim,
                       std::string_view rowDelim);

}  // namespace vorn
