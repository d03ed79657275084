// The import of a delimited text file, a block at a time (RangeText.h).
#include "document/RangeText.h"

#include "document/DelimitedTextReader.h"
#include "document/DocumentAlerts.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace vorn {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The bytes at the end of text that begin a UTF-8 sequence the text does
// not finish: they wait for the next block.
std::size_t unfinishedTail(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(text[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

class BlockReader {
public:
    explicit BlockReader(std::FILE* file) : file_(file), buffer_(kTabTextBlockBytes + 4, '\0') {}

    // The next block, behind what was kept of the last one (keep bytes
    // from its end); empty at the end of the file. Raises nothing: a read
    // error sets failed.
    std::string_view next(std::size_t keep) {
        if (keep) std::memmove(buffer_.data(), buffer_.data() + size_ - keep, keep);
        const std::size_t got = std::fread(buffer_.data() + keep, 1, kTabTextBlockBytes, file_);
        if (got < kTabTextBlockBytes && std::ferror(file_)) failed = true;
        size_ = keep + got;
        at_end = got == 0;
        bytes += got;
        return std::string_view(buffer_.data(), size_);
    }

    bool failed = false;
    bool at_end = false;
    std::uint64_t bytes = 0;

private:
    std::FILE* file_;
    std::string buffer_;
    std::size_t size_ = 0;
};

}  // namespace

TabTextResult readTabTextFile(Sheet& sheet, const std::string& path, std::string_view colDelimSpec,
                              std::string_view rowDelimSpec, const TabTextProgress& progress) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return TabTextResult::CannotRead;
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return TabTextResult::CannotRead;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    const std::uint64_t total = error ? 0 : 2 * size;
    const std::string colDelim = decodeDelimiter(colDelimSpec);
    const std::string rowDelim = decodeDelimiter(rowDelimSpec);

    // First through the file: is it UTF-8, and does it hold the row
    // delimiter anywhere? (A delimiter may straddle two blocks, and so may
    // a character.)
    bool utf8 = true;
    bool hasRowDelim = false;
    {
        BlockReader reader(file.get());
        std::size_t keep = 0, tail = 0;
        for (;;) {
            const std::string_view block = reader.next(keep);
            if (reader.failed) return TabTextResult::CannotRead;
            if (reader.at_end) {
                if (tail) utf8 = false;  // a character cut off by the end
                break;
            }
            if (!hasRowDelim && !rowDelim.empty()) hasRowDelim = block.find(rowDelim) != std::string_view::npos;
            if (utf8) {
                // What was kept for the delimiter alone was looked at already.
                const std::string_view fresh = block.substr(keep - tail);
                tail = unfinishedTail(fresh);
                utf8 = utf8IsValid(fresh.substr(0, fresh.size() - tail));
            }
            if (!utf8 && hasRowDelim) break;
            keep = std::max(tail, rowDelim.empty() ? 0 : std::min(block.size(), rowDelim.size() - 1));
            if (progress && !progress(reader.bytes, total)) return TabTextResult::Stopped;
        }
    }
    if (!hasRowDelim) {
        documentAlert("Text Import", "Row delimiter may be invalid");
        return TabTextResult::RowDelimiterInvalid;
    }

    std::rewind(file.get());
    BlockReader reader(file.get());
    DelimitedTextReader text(sheet, colDelim, rowDelim);
    std::string converted;
    bool read = true;
    for (;;) {
        const std::string_view block = reader.next(0);
        if (reader.failed) return TabTextResult::CannotRead;
        if (utf8) {
            read = text.feed(block, reader.at_end);
        } else {
            converted.clear();
            for (const char c : block) utf8Append(converted, static_cast<unsigned char>(c));
            read = text.feed(converted, reader.at_end);
        }
        if (!read || reader.at_end) break;
        if (progress && !progress(size + reader.bytes, total)) return TabTextResult::Stopped;
    }
    finishTabTextImport(sheet, text.grew());
    return read ? TabTextResult::Read : TabTextResult::ColumnDelimiterInvalid;
}

}  // namespace vorn
