/*
 * Copies text in one pass, replacing two-character codes as it meets them; inserted values are not
 * scanned again, so "&p" inside a sheet name stays as it is.
 */
#include "reports/PageCodes.h"

namespace vorn {

std::string expandPageCodes(std::string_view text, const PageCodeValues& values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The end test keeps the ++i below from stepping past the text.
        if (text[i] != '&' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case '&': out += '&'; break;
        case 'd':
        case 'D': out += values.date; break;
        case 't':
        case 'T': out += values.dateTime; break;
        case 'f':
        case 'F': out += values.sheetName; break;
        case 'p':
        case 'P': out += std::to_string(values.page); break;
        case 'n':
        case 'N': out += std::to_string(values.pages); break;
        default: break;
        }
    }
    return out;
}

}  // namespace vorn
