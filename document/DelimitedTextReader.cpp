/*
 * Splits delimited text, fed in blocks of any size, into rows and enters their fields as cells of
 * a sheet. For each block, feed joins it to the unfinished tail of the previous ones, then
 * alternates between scanning one row and entering it. A row that may go on in the next block is
 * held back and scanned again from its start. The caller marks the final block with last, which
 * lets whatever remains count as complete. An invalid column delimiter stops the reader for good.
 */
#include "document/DelimitedTextReader.h"

#include "document/DocumentAlerts.h"
#include "document/SheetGrowth.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"

#include <algorithm>

namespace vorn {

namespace {
constexpr std::size_t npos = std::string_view::npos;
}  // namespace

// A delimiter that itself holds a quote character turns quoting off, since a quote could then not
// be told from a delimiter.
DelimitedTextReader::DelimitedTextReader(Sheet& sheet, std::string colDelim, std::string rowDelim)
    : sheet_(sheet),
      colDelim_(std::move(colDelim)),
      rowDelim_(std::move(rowDelim)),
      quoting_(colDelim_.find('"') == npos && rowDelim_.find('"') == npos),
      lineEnd_(rowDelim_ == "\n" || rowDelim_ == "\r") {}

// The position at moves only when a whole row is returned. With last set, Incomplete is not
// returned, so feed can consume the text to its end.
DelimitedTextReader::Scan DelimitedTextReader::scanRow(std::string_view text, std::size_t& at, bool last) {
    const std::size_t n = text.size();
    std::size_t pos = at;
    // Where the next row delimiter lies; found again only once a quoted
    // field has run past it.
    std::size_t rowEnd = text.find(rowDelim_, pos);
    fieldCount_ = 0;
    for (;;) {
        // The strings are reused from row to row to keep their storage. Only the first fieldCount_
        // belong to the current row; those beyond may hold old text.
        if (fieldCount_ == fields_.size()) fields_.emplace_back();
        std::string& field = fields_[fieldCount_++];
        field.clear();
        bool quoted = false;
        if (quoting_ && pos < n && text[pos] == '"') {
            quoted = true;
            ++pos;
            for (;;) {
                const std::size_t q = text.find('"', pos);
                if (q == npos) {
                    if (!last) return Scan::Incomplete;
                    // An open quote at the end of the text: the rest is the field.
                    field.append(text.substr(pos));
                    pos = n;
                    break;
                }
                field.append(text.substr(pos, q - pos));
                // A quote on the block's final byte may close the field or be the first of a
                // doubled pair, and only the next block can tell.
                if (q + 1 == n && !last) return Scan::Incomplete;
                // A doubled quote stands for one: "a""b" gives a"b.
                if (q + 1 < n && text[q + 1] == '"') {
                    field.push_back('"');
                    pos = q + 2;
                    continue;
                }
                pos = q + 1;
                break;
            }
            // A row delimiter passed inside quotes is part of the field, so the row's real end
            // lies further on.
            if (rowEnd != npos && rowEnd < pos) rowEnd = text.find(rowDelim_, pos);
        }
        if (rowEnd == npos && !last) return Scan::Incomplete;
        const std::size_t lineEnd = rowEnd == npos ? n : rowEnd;
        // The search stops at the row's end, so a column delimiter in the next row is not taken
        // for this one. Text between a closing quote and the delimiter joins the field: "ab"c
        // gives abc.
        std::size_t col = colDelim_.empty() ? npos : text.substr(pos, lineEnd - pos).find(colDelim_);
        if (col != npos) {
            field.append(text.substr(pos, col));
            pos += col + colDelim_.size();
            continue;
        }
        field.append(text.substr(pos, lineEnd - pos));
        // CR LF ends a row as LF alone does.
        if (rowDelim_ == "\n" && lineEnd > pos && text[lineEnd - 1] == '\r') field.pop_back();
        endedByDelimiter_ = rowEnd != npos;
        pos = rowEnd == npos ? n : rowEnd + rowDelim_.size();
        if (rowDelim_ == "\r" && rowEnd != npos) {
            // A CR on the block's last byte may be half of a CR LF pair. Waiting keeps the LF from
            // starting the next row.
            if (pos == n && !last) return Scan::Incomplete;
            if (pos < n && text[pos] == '\n') ++pos;
        }
        // Nothing after the last delimiter is no field (an empty line has none).
        if (!quoted && field.empty()) --fieldCount_;
        // Blank lines pass even with an empty column delimiter; the first row with a field is what
        // reports it.
        if (colDelim_.empty() && fieldCount_ > 0) return Scan::BadColumnDelimiter;
        at = pos;
        return Scan::Row;
    }
}

// The row number advances for blank rows too, so later rows keep their places. Rows past maxCoord
// are dropped, and so are columns.
void DelimitedTextReader::enterRow() {
    const std::int64_t row = row_++;
    if (row > maxCoord) return;
    GlobalFormat& g = *sheet_.getGlobalFormat();
    // Growing for column 0 first makes room for the row even when it has no fields.
    growToHold(g, row, 0, grew_);
    const std::size_t count = std::min<std::size_t>(fieldCount_, std::size_t(maxCoord) + 1);
    for (std::size_t col = 0; col < count; ++col) {
        std::string& field = fields_[col];
        growToHold(g, row, static_cast<std::int64_t>(col), grew_);
        // The field is handed on as a C string, which an embedded NUL would cut short.
        field.erase(std::remove(field.begin(), field.end(), '\0'), field.end());
        if (field.empty()) continue;
        ACell* cell =
            sheet_.cells.newCell(makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)));
        if (cell) cell->setString(field.c_str(), 0, nullptr, nullptr, &sheet_.cells, 0);
    }
}

bool DelimitedTextReader::feed(std::string_view block, bool last) {
    if (stopped_) return false;
    if (!pending_.empty()) pending_.append(block);
    // With nothing pending the block is scanned where it lies, without a copy. Otherwise text
    // views pending_, which must not change while rows are still being scanned.
    const std::string_view text = pending_.empty() ? block : std::string_view(pending_);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at;
        const Scan scan = scanRow(text, next, last);
        if (scan == Scan::Incomplete) break;
        if (scan == Scan::BadColumnDelimiter) {
            stopped_ = true;
            pending_.clear();
            documentAlert("Text Import", "Column delimiter may be invalid");
            return false;
        }
        enterRow();
        at = next;
    }
    if (at >= text.size()) {
        pending_.clear();
        // A text that ends with its row delimiter has a last, empty line.
        if (last && endedByDelimiter_) {
            fieldCount_ = 0;
            enterRow();
        }
    } else if (pending_.empty()) {
        pending_.assign(text.substr(at));
    } else {
        // Here text views pending_ itself, so the consumed rows are erased in place instead of
        // assigned from the view.
        pending_.erase(0, at);
    }
    return true;
}

// Writes a field so that scanRow reads it back: a"b goes out as "a""b". If either delimiter holds
// a quote, the field goes out unchanged, because the reader would not interpret quotes then
// either.
void appendExportField(std::string& out, std::string_view field, std::string_view colDelim,
                       std::string_view rowDelim) {
    const bool quoting = colDelim.find('"') == npos && rowDelim.find('"') == npos;
    const bool needs = quoting && (field.find_first_of("\"\r\n") != npos ||
                                   (!colDelim.empty() && field.find(colDelim) != npos) ||
                                   (!rowDelim.empty() && field.find(rowDelim) != npos));
    if (!needs) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

}  // namespace vorn
