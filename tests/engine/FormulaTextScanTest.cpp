#include "engine/FormulaTextScan.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

TEST(StringConstantBody, QuotesAndBackslashes) {
    const struct { const char* text; const char* body; const char* rest; } cases[] = {
        {"a\"\"b\\\"c\" tail", "a\"b\"c", "\" tail"},  // a""b\"c then the closing quote
        {"plain\"", "plain", "\""},
        {"\"", "", "\""},
        {"\"\"\"x", "\"", "\"x"},      // a pair, then the closing quote
        {"no end", "no end", ""},
        {"ends in \\", "ends in \\", ""},  // a lone backslash at the very end is kept
        {"\\\\x\"", "\\x", "\""},
        {"\\\xC3\xA9\"", "\xC3\xA9", "\""},  // a backslash takes a whole character
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const char* source = c.text;
        std::string body = "old";
        moveStringToBuffer(source, body);
        EXPECT_EQ(body, c.body) << c.text;
        EXPECT_STREQ(source, c.rest) << c.text;
    }
    const char* none = nullptr;
    std::string body = "old";
    moveStringToBuffer(none, body);
    EXPECT_EQ(body, "");
}

TEST(LabelName, LengthOfNameOrZero) {
    const struct { const char* text; int length; } cases[] = {
        {"Total_1.x", 9},
        {"Total_1.x+2", 9},
        {"1abc", 0},
        {"_a$?\\.b c", 7},
        {"\\x", 2},
        {"$abc", 0},
        {".a", 0},
        {"", 0},
        {"caf\xC3\xA9", 3},  // ends at the first character that is not ASCII
        // Constant names are refused in any case, only at their own length.
        {"PI", 0},
        {"pi", 0},
        {"True", 0},
        {"errorconst", 0},
        {"PIX", 3},
        {"PI2", 3},
        {"Pi.x", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(isLabel(c.text), c.length) << c.text;
    EXPECT_EQ(isLabel(nullptr), 0);
}

TEST(ArgumentList, SplitsAtTopLevelDelimiters) {
    const char* text = "SUM(A1,B1),\"x,y\";3";
    std::string param;
    EXPECT_EQ(getAParam(text, param), text);
    EXPECT_EQ(param, "SUM(A1,B1)");
    getAParam(text, param);
    EXPECT_EQ(param, "\"x,y\"");
    getAParam(text, param);
    EXPECT_EQ(param, "3");
    EXPECT_EQ(*text, '\0');
    getAParam(text, param);  // at the end: empty, and the pointer stays put
    EXPECT_EQ(param, "");
    EXPECT_EQ(*text, '\0');

    const struct { const char* text; const char* param; const char* rest; } cases[] = {
        {"A1:B2", "A1", "B2"},
        {",x", "", "x"},
        {"))a,b", "))a", "b"},                // depth never goes below 0
        {"(a,(b;c):d),e", "(a,(b;c):d)", "e"},
        {"(unclosed,x", "(unclosed,x", ""},
        {"\"a\"\"b,c\",d", "\"a\"\"b,c\"", "d"},  // doubled quotes stay inside
        {"\"a\\\",b\",c", "\"a\\\",b\"", "c"},    // so does a backslash pair
        {"\"open,end", "\"open,end", ""},
        {"\"ends\\", "\"ends\\", ""},
        {"\xC3\xA9,\xE2\x82\xAC", "\xC3\xA9", "\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        const char* p = c.text;
        getAParam(p, param);
        EXPECT_EQ(param, c.param) << c.text;
        EXPECT_STREQ(p, c.rest) << c.text;
    }
}

}  // namespace vorn
