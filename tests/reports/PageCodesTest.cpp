// The &-codes of headers, footers and Text tags.
#include "reports/PageCodes.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(PageCodesTest, CodesAreReplaced) {
    PageCodeValues values{"27-Dec-2026", "12/27/2026 04:30:00", "Sales", 2, 3};
    // A doubled & gives one &, so four give two, and the d after && is plain text. An unknown code
    // vanishes together with its letter, while a lone & at the end stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Page &p of &n", "Page 2 of 3"}, {"&&d", "&d"},         {"50&", "50&"},
        {"&x", ""},                       {"&D &T", "27-Dec-2026 12/27/2026 04:30:00"},
        {"&f/&F", "Sales/Sales"},         {"&P/&N", "2/3"},      {"", ""},
        {"a&&&&b", "a&&b"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(expandPageCodes(text, values), expected) << text;
}

TEST(PageCodesTest, EveryPageOfAThreePageJobNumbersItself) {
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(expandPageCodes("Page &p of &n", {"", "", "", page, 3}), "Page " + std::to_string(page) + " of 3");
}

TEST(PageCodesTest, LongTextsExpandWhole) {
    std::string header(100000, 'x');
    header += "&p";
    // The 100000 letters stay and the two characters of the code become five digits, hence 100005;
    // a fixed-size buffer would cut the number off.
    const std::string out = expandPageCodes(header, {"", "", "", 12345, 1});
    EXPECT_EQ(out.size(), 100005u);
    EXPECT_EQ(out.substr(100000), "12345");
}

}  // namespace vorn
