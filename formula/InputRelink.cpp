// Renames reach formulas as text: the names are replaced where they stand
// before a reference, and the formula is compiled again.
#include "formula/Relink.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "formula/Input.h"

#include <vector>

namespace vorn {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool sheetSeparatorAt(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == '!' || text.substr(at, 2) == "::");
}

// Position after the string constant that opens at `open`, by the
// compiler's own rules (a doubled quote and a backslash escape); npos when
// it is never closed.
std::size_t endOfStringConstant(std::string_view text, std::size_t open) {
    std::size_t p = open + 1;
    while (p < text.size()) {
        if (text[p] == '\\') {
            p += 2;
        } else if (text[p] == '"') {
            if (p + 1 < text.size() && text[p + 1] == '"') {
                p += 2;
            } else {
                return p + 1;
            }
        } else {
            ++p;
        }
    }
    return npos;
}

}  // namespace

std::string quotedSheetName(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') {
            quoted += "\"\"";
        } else if (c == '\\') {
            quoted += "\\\\";
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

bool formulasCanNameSheet(std::string_view name) {
    // The shortest formula that names the sheet: if this one does not
    // compile, none does.
    const std::string probe = "=" + quotedSheetName(name) + "!A1";
    Input input;
    input.init(nullptr);
    input.setString(probe.c_str());
    const bool compiles = input.parseRpn(nullptr, nullptr) == 1;
    input.free();
    return compiles;
}

std::string bracketedBookName(std::string_view path) { return "[" + std::string(path) + "]"; }

std::optional<std::string> relinkedFormulaText(std::string_view text, std::string_view oldName,
                                               std::string_view newName) {
    if (oldName.empty()) return std::nullopt;
    std::string result;
    result.reserve(text.size() + newName.size());
    bool replaced = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, oldName.size()) == oldName) {
            const std::size_t after = i + oldName.size();
            bool qualifies = sheetSeparatorAt(text, after);
            if (!qualifies && after < text.size() && text[after] == '"') {
                // A workbook name before the quoted sheet name.
                const std::size_t end = endOfStringConstant(text, after);
                if (end == npos) return std::nullopt;
                qualifies = sheetSeparatorAt(text, end);
            }
            if (qualifies) {
                result += newName;
                i = after;
                replaced = true;
                continue;
            }
        }
        if (text[i] == '"') {
            // A string constant is copied whole: a name inside one is text.
            const std::size_t end = endOfStringConstant(text, i);
            const std::size_t stop = end == npos ? text.size() : end;
            result.append(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        result += text[i++];
    }
    if (!replaced) return std::nullopt;
    return result;
}

int Input::updateIfLinked(const char* oldName, const char* newName) {
    if (!oldName || !newName) return 0;
    const std::string before = getString();
    std::optional<std::string> after = relinkedFormulaText(before, oldName, newName);
    if (!after) return 0;
    setString(after->c_str());
    if (parseRpn(nullptr, nullptr)) return 1;
    // A name that would not read back (it cannot happen with the quoting
    // above, but a text from elsewhere might): the formula keeps working
    // under its old text rather than losing its program.
    setString(before.c_str());
    parseRpn(nullptr, nullptr);
    return 0;
}

int Cells::updateLinked(const char* oldName, const char* newName) {
    noteEdit();
    int rewritten = 0;
    // Recompiling leaves the cells where they are, but copy the list anyway:
    // it is not ours to hold while cells change.
    const std::vector<CellAddress> addresses = formulaList().addresses();
    for (const CellAddress address : addresses) {
        ACell* cell = findCell(address);
        if (!cell || !cell->input().updateIfLinked(oldName, newName)) continue;
        cell->setRecalc(kRecalcStale);
        ++rewritten;
    }
    if (rewritten) noteStructureChanged();
    return rewritten;
}

bool Cells::canRelink(const char* oldName, const char* newName) {
    if (!oldName || !newName) return true;
    Input scratch;
    scratch.init(nullptr);
    bool compiles = true;
    for (const CellAddress address : formulaList().addresses()) {
        ACell* cell = findCell(address);
        const char* text = cell ? cell->inputText() : nullptr;
        if (!text) continue;
        const std::optional<std::string> after = relinkedFormulaText(text, oldName, newName);
        if (!after) continue;
        scratch.setString(after->c_str());
        if (scratch.parseRpn(nullptr, nullptr) != 1) {
            compiles = false;
            break;
        }
    }
    scratch.free();
    return compiles;
}

}  // namespace vorn
