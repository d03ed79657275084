/*
 * Runs command line tools and parses PostScript so that tests can compare the text of printed
 * files. PDF text comes from pdftotext through runTool, which tells a missing tool (no value) from
 * a failed one (text starting with "exit"). PostScript is read directly: psText splits the file
 * into lines, counts pages by their "%%Page: " comments and collects the string literals of the
 * page asked for.
 */
#include "tests/reports/ui/PrintedFiles.h"

#include <QProcess>
#include <QStandardPaths>

#include <fstream>
#include <sstream>

namespace vorn {

std::optional<std::string> runTool(const char* tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (process.exitCode() != 0)
        return "exit " + std::to_string(process.exitCode()) + ": " + process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

std::optional<std::string> pdfText(const std::string& pdf, int page) {
    QStringList arguments;
    // The same number as first and last page limits the output to that page; page 0 passes no
    // limits.
    if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << QString::fromStdString(pdf) << "-";
    return runTool("pdftotext", arguments);
}

std::string psText(const std::string& ps, int page) {
    std::ifstream in(ps, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string file = whole.str();
    std::string out;
    int current = 0;
    std::size_t at = 0;
    while (at < file.size()) {
        // A last line without a newline makes find return npos, and min turns that into the file's
        // size.
        const std::size_t end = std::min(file.find('\n', at), file.size());
        const std::string line = file.substr(at, end - at);
        at = end + 1;
        if (line.rfind("%%Page: ", 0) == 0) {
            ++current;
            continue;
        }
        // The count is 0 before the first page and -1 from the trailer on, so strings in either
        // place are skipped.
        if (line.rfind("%%Trailer", 0) == 0) current = -1;
        if (current <= 0 || (page > 0 && current != page)) continue;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '(') continue;
            std::string text;
            int depth = 1;
            for (++i; i < line.size(); ++i) {
                char c = line[i];
                if (c == '\\' && i + 1 < line.size()) {
                    c = line[++i];
                    if (c >= '0' && c <= '7') {
                        int value = 0;
                        // Up to three octal digits make one byte: \101 is 1*64 + 0*8 + 1 = 65, an
                        // A. The loop ends one past the last digit, so the step back below lets
                        // the outer loop's ++i land on the next character.
                        for (int k = 0; k < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++k, ++i)
                            value = value * 8 + (line[i] - '0');
                        --i;
                        c = static_cast<char>(value);
                    } else if (c == 'n') {
                        c = '\n';
                    }
                } else if (c == '(') {
                    // Balanced parentheses may stand unescaped in a literal, so (a(b)c) is the
                    // single text a(b)c; only the one that brings depth to 0 ends it.
                    ++depth;
                } else if (c == ')' && --depth == 0) {
                    break;
                }
                text += c;
            }
            out += text + "\n";
        }
    }
    return out;
}

}  // namespace vorn
