#pragma once
// The table files of formula cases in tests/formula/cases/. A file's kind is
// what its name holds before the first "_" (compile_signs.txt is of kind
// "compile"); each kind has one runner, registered with a CaseKind object in
// the test file that knows it, and the one data-driven test runs every file
// whose kind has a runner.
//
// Every file: one entry a line; blank lines and lines whose first non-blank
// character is "#" are skipped. What an entry says is up to the kind.

#include <string>
#include <vector>

namespace vorn {

struct CaseLine {
    int number = 0;  // 1-based line number in the file
    std::string text;
};

struct CaseFile {
    std::string path;
    std::string kind;
    std::vector<CaseLine> lines;
};

using CaseRunner = void (*)(const CaseFile& file);

// Registers the runner of a kind; made as a static object in a test file.
struct CaseKind {
    CaseKind(const char* kind, CaseRunner runner);
};

// The runner of a kind, or null.
CaseRunner caseRunnerFor(const std::string& kind);

// Every *.txt file of the cases folder, sorted by name, read into lines.
std::vector<CaseFile> readCaseFiles();

// "file:line" for messages.
std::string where(const CaseFile& file, const CaseLine& line);

// Text written in a case: the bytes as they stand, except that \xHH stands
// for the byte with that hex value (for blanks at the ends, tabs, and a
// backslash followed by x).
std::string unescapeCaseText(const std::string& text);

}  // namespace vorn
