/*
 * Checks that rich text survives being written as RTF and read back, and that the reader copes
 * with foreign or broken input. Input strings pass through a byte buffer into readRtf, which
 * yields either a text or an empty optional with an error message.
 */
#include "ChartsTestSupport.h"

#include "charts/RichText.h"

namespace vorn {

namespace {

ByteBuffer bytes(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

std::optional<RichText> read(const std::string& text, std::string* error = nullptr) {
    const ByteBuffer b = bytes(text);
    return readRtf(ByteView(b), error);
}

}  // namespace

TEST(RichText, RunsOfEveryLookAndParagraphsReadBackAsWritten) {
    RichText text;
    RichRun plain;
    plain.text = "Plain {braces} \\ and \xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80";
    RichRun bold = plain;
    bold.text = "bold";
    bold.bold = true;
    bold.font = "Courier";
    bold.size = 9.5;
    RichRun coloured;
    coloured.text = "italic red";
    coloured.italic = true;
    coloured.color = 0xff0000;
    text.paragraphs = {{plain, bold}, {}, {coloured}};
    const ByteBuffer rtf = writeRtf(text);
    const auto back = readRtf(ByteView(rtf));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
    EXPECT_EQ(writeRtf(*back), rtf);
}

TEST(RichText, UnknownControlWordsAndMarkedGroupsAreSkipped) {
    const auto text = read("{\\rtf1\\ansi\\deff0{\\*\\generator Other 1.0;}{\\info{\\title x}}\\viewkind4 "
                           "He\\'e9llo \\zzunknown42 world\\par{\\b Bold}\\u8364?}");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->plainText(), "He\xc3\xa9llo world\nBold\xe2\x82\xac");
    ASSERT_EQ(text->paragraphs[1].size(), 2u);
    EXPECT_TRUE(text->paragraphs[1][0].bold);
    EXPECT_FALSE(text->paragraphs[1][1].bold);
}

TEST(RichText, UnbalancedOrForeignDataIsRefusedAndDeepNestingReads) {
    struct Case {
        const char* what;
        std::string text;
        bool reads;
    } cases[] = {
        {"a group left open", "{\\rtf1 text", false},
        {"a group closed twice", "{\\rtf1 text}}", true},  // what follows the document is not read
        {"no RTF", "plain text", false},
        {"empty", "", false},
        {"10,000 groups deep", "{\\rtf1 " + std::string(10000, '{') + "deep" + std::string(10000, '}') + "}", true},
        {"10,000 groups deep, never closed", "{\\rtf1 " + std::string(10000, '{'), false},
        {"a control word at the end", "{\\rtf1 a\\", false},
        {"a cut hex escape", "{\\rtf1 a\\'4", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto text = read(c.text, &error);
        EXPECT_EQ(text.has_value(), c.reads) << c.what;
        if (!c.reads) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
        // The label selects this check, so renaming a case can drop it. The never closed case also
        // says "deep", but has no text to compare.
        if (text && std::string(c.what).find("deep") != std::string::npos) {
            EXPECT_EQ(text->plainText(), "deep");
        }
    }
}

}  // namespace vorn
