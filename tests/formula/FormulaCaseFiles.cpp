/*
 * Keeps the table of case runners and reads the case files from disk. CaseKind objects fill the
 * table while static objects are constructed; a test later reads the files, looks up a runner by
 * each file's kind and passes the file to it. Lines are stored with their escapes intact, so a
 * runner unescapes the parts it needs.
 */
#include "tests/formula/FormulaCaseFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace vorn {

namespace {

// A local static is built on first use, so a CaseKind constructed in another source file before
// this one's globals still finds a table.
std::map<std::string, CaseRunner>& runners() {
    static std::map<std::string, CaseRunner> table;
    return table;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

CaseKind::CaseKind(const char* kind, CaseRunner runner) { runners()[kind] = runner; }

CaseRunner caseRunnerFor(const std::string& kind) {
    const auto it = runners().find(kind);
    return it == runners().end() ? nullptr : it->second;
}

std::vector<CaseFile> readCaseFiles() {
    namespace fs = std::filesystem;
    std::vector<CaseFile> files;
    const fs::path folder = fs::path(VORN_TEST_DIR) / "cases";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        CaseFile file;
        file.path = entry.path().string();
        const std::string name = entry.path().filename().string();
        // Without a "_" the whole name, extension included, becomes the kind.
        file.kind = name.substr(0, name.find('_'));
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // Binary mode leaves the "\r" of a CRLF ending in place.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            file.lines.push_back({number, line});
        }
        files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(), [](const CaseFile& a, const CaseFile& b) { return a.path < b.path; });
    return files;
}

std::string where(const CaseFile& file, const CaseLine& line) {
    return std::filesystem::path(file.path).filename().string() + ":" + std::to_string(line.number);
}

std::string unescapeCaseText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present, otherwise the backslash is copied as it stands. "\x41"
        // gives 4 * 16 + 1 = 65, "A"; output is not scanned again.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hexValue(text[i + 2]) >= 0 &&
            hexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace vorn
