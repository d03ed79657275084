/*
 * Fixes the syntax of property lists and string tables case by case, along with the exact place
 * and wording of each error. Tables of rows feed the parsers: good texts are compared with a built
 * value, and bad ones go through failureOf, which turns the thrown error into plain data. The
 * later tests cover the value type by itself and the reading from files, where errors also name
 * the path.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vorn {

using Array = PropertyListValue::Array;
using Dictionary = PropertyListValue::Dictionary;
using Strings = std::map<std::string, std::string>;

namespace {

// Writes a byte-order mark and then each unit as it stands. Surrogates are not checked for
// partners, which the cases with lone ones depend on.
std::string utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Gives depth arrays inside each other, the innermost without items: 3 makes ((())).
std::string nested(std::size_t depth) { return std::string(depth, '(') + std::string(depth, ')'); }

// What a parse reported, or zeros and the word "parsed" if it raised no error.
struct Failure {
    std::size_t line = 0, column = 0;
    std::string reason;
};

// Takes the parser as an argument so that both kinds of text share it. A text that is wrongly
// accepted returns a reason that matches no expected message, and so shows up as a failed
// comparison.
template <class Parse>
Failure failureOf(Parse parse, const std::string& text) {
    try {
        parse(text);
    } catch (const PropertyListError& error) {
        return {error.line(), error.column(), error.reason()};
    }
    return {0, 0, "parsed"};
}

// Creates a folder on construction and deletes it with its contents on destruction. The process id
// in the name keeps test programs running side by side apart, but two objects in one process would
// share the folder, so only one should be alive at a time.
class TemporaryFolder {
public:
    TemporaryFolder()
        : path_(std::filesystem::temp_directory_path() / ("vorn-plist-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        const auto file = path_ / name;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps marks and line ends exactly as given.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

// GoogleTest finds this through the namespace of its argument, so it has to stand outside the
// unnamed namespace. It is used to show values when a comparison fails.
void PrintTo(const PropertyListValue& value, std::ostream* out) {
    switch (value.kind()) {
    case PropertyListValue::Kind::String:
        *out << '"' << *value.asString() << '"';
        break;
    case PropertyListValue::Kind::Data:
        *out << "<" << value.asData()->size() << " bytes>";
        break;
    case PropertyListValue::Kind::Array:
        *out << "(";
        // The comma operator keeps each item and its separator in order within the one statement.
        for (const auto& item : *value.asArray()) PrintTo(item, out), *out << ", ";
        *out << ")";
        break;
    case PropertyListValue::Kind::Dictionary:
        *out << "{";
        for (const auto& [key, item] : *value.asDictionary()) *out << '"' << key << "\" = ", PrintTo(item, out), *out << "; ";
        *out << "}";
        break;
    }
}

TEST(PropertyList, ReadsEverySyntaxFeature) {
    // The name only labels a failure. Octal escapes take at most three digits, so \1011 is the
    // character 101, an 'A', followed by a 1. A \U escape may be shorter than four digits and ends
    // at the first character that is no hex digit, as in \U41z. Literals with a null character
    // inside need an explicit length.
    const struct {
        const char* name;
        std::string text;
        PropertyListValue expected;
    } cases[] = {
        {"bare word of every word character", "AZaz09_$+/:.-", "AZaz09_$+/:.-"},
        {"quoted string keeps spaces and raw line breaks", "\"a b\n c\"", "a b\n c"},
        {"empty quoted string", "\"\"", ""},
        {"named escapes", R"("\n\t\"\\\r\a\b\f\v")", "\n\t\"\\\r\a\b\f\v"},
        {"octal escapes of one to three digits", R"("\101\0\7")", std::string("A\0\a", 3)},
        {"octal escape stops after three digits", R"("\1011")", "A1"},
        {"octal escapes above 127 are NeXTSTEP characters", R"("\341\261")", "Æ–"},
        {"unicode escapes", R"("\U00e9\u20AC\U41z")", "é€Az"},
        {"surrogate pair as two escapes", R"("\UD83D\UDE00")", "😀"},
        {"other escaped characters stand for themselves", R"("\q\'\é")", "q'é"},
        {"text beyond ASCII in quotes", "\"naïve €\"", "naïve €"},
        {"array", "( a, \"b c\", () )", Array{"a", "b c", Array{}}},
        {"array with trailing comma", "(a,)", Array{"a"}},
        {"empty array", "()", Array{}},
        {"dictionary, nested",
         "{ a = b; \"c d\" = (1, 2); e = { f = <00ff>; }; }",
         Dictionary{{"a", "b"}, {"c d", Array{"1", "2"}}, {"e", Dictionary{{"f", ByteBuffer{0x00, 0xFF}}}}}},
        {"empty dictionary", "{}", Dictionary{}},
        {"duplicate key: the last wins", "{ a = 1; b = 2; a = 3; }", Dictionary{{"a", "3"}, {"b", "2"}}},
        {"data with spaces", "<0fbd 7777>", ByteBuffer{0x0F, 0xBD, 0x77, 0x77}},
        {"data with white space between digits, any case", "< 0\nf Ab >", ByteBuffer{0x0F, 0xAB}},
        {"empty data", "<>", ByteBuffer{}},
        {"comments and white space anywhere", "/* c */ (\r\n a , // x\n b /* y ** */ ) // end",
         Array{"a", "b"}},
        {"comments only between tokens: a slash inside a word is the word's", "(a//b, http://host/x)",
         Array{"a//b", "http://host/x"}},
        {"no space needed around separators", "{a=(b,c);d=\"e\";}", Dictionary{{"a", Array{"b", "c"}}, {"d", "e"}}},
        {"strings form read as a dictionary", "a = b; \"c\"; d = (e);",
         Dictionary{{"a", "b"}, {"c", "c"}, {"d", Array{"e"}}}},
        {"byte-order mark of UTF-8", "\xEF\xBB\xBF(a)", Array{"a"}},
        {"UTF-16 little-endian", utf16(u"( \"é\", b )", false), Array{"é", "b"}},
        {"UTF-16 big-endian with a surrogate pair", utf16(u"\"x\U0001F600\"", true), "x😀"},
        {"deepest nesting allowed", nested(kPropertyListMaxDepth), [] {
             // Starts with one array and wraps it limit - 1 times, which gives exactly the deepest
             // value allowed; the error table has the text one level deeper.
             PropertyListValue value = Array{};
             for (std::size_t i = 1; i < kPropertyListMaxDepth; ++i) value = Array{value};
             return value;
         }()},
    };
    for (const auto& c : cases) {
        // Each row has its own try, so one unexpected error is noted and the remaining rows still
        // run.
        try {
            EXPECT_EQ(parsePropertyList(c.text), c.expected) << c.name;
        } catch (const PropertyListError& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
        }
    }
}

TEST(PropertyList, ReportsFaultsWithTheirLineAndColumn) {
    // An unterminated item is reported at its opening character, and a missing separator at
    // whatever stands in its place. Lines and columns count from 1, columns in characters, and a
    // byte-order mark takes up no column. In the last row 511 brackets and a brace fill the 512
    // levels; the key and the equals sign follow, so the bracket that goes too deep is in column
    // 515.
    const struct {
        const char* name;
        std::string text;
        std::size_t line, column;
        const char* reason;
    } cases[] = {
        {"empty text", "", 1, 1, "the text holds no property list"},
        {"only comments", "  /* */ ", 1, 9, "the text holds no property list"},
        {"unterminated string, at its quote", "(a,\n \"abc", 2, 2, "unterminated quoted string"},
        {"backslash at the end", "\"abc\\", 1, 1, "unterminated quoted string"},
        {"unterminated array, at its bracket", "x = (a, b", 1, 5, "unterminated array"},
        {"unterminated dictionary", "{ a = b;", 1, 1, "unterminated dictionary"},
        {"unterminated data", "<0f", 1, 1, "unterminated data"},
        {"unterminated comment", "(a) /* x", 1, 5, "unterminated comment"},
        {"missing comma", "(a b)", 1, 4, "expected ',' or ')' in array, found 'b'"},
        {"leading comma", "(,)", 1, 2, "expected a value, found ','"},
        {"two commas", "(a,,)", 1, 4, "expected a value, found ','"},
        {"missing ';' before '}'", "{ a = b }", 1, 9, "expected ';' after the value of \"a\", found '}'"},
        {"missing '='", "{ a b; }", 1, 5, "expected '=' after the key \"a\", found 'b'"},
        {"shorthand key only outside braces", "{ a; }", 1, 4, "expected '=' after the key \"a\", found ';'"},
        {"key that is no string", "{ (a) = b; }", 1, 3, "expected a key or '}' in dictionary, found '('"},
        {"bad hex digit", "<0fz>", 1, 4, "expected a hex digit or '>' in data, found 'z'"},
        {"odd hex digits", "<0f0>", 1, 5, "data with an odd number of hex digits"},
        {"text after the value", "(a)\n  )", 2, 3, "expected the end of the text after the property list, found ')'"},
        {"two words", "a b", 1, 3, "expected the end of the text after the property list, found 'b'"},
        {"stray character", "*", 1, 1, "expected a value, found '*'"},
        {"control character", "(\x01)", 1, 2, "expected a value, found character U+0001"},
        {"letter beyond ASCII outside quotes", "(é)", 1, 2, "expected a value, found character U+00E9"},
        {"strings form without its last ';'", "a = b", 1, 6, "expected ';' after the value of \"a\", found the end of the text"},
        {"\\U without digits", "\"ab\\Uz\"", 1, 4, "\\U escape without hex digits"},
        {"lone high surrogate", R"("\UD800")", 1, 2, "\\U escape of a lone high surrogate"},
        {"high surrogate before no low one", R"("\UD800\U0041")", 1, 2, "\\U escape of a lone high surrogate"},
        {"lone low surrogate", R"("\UDC00\UD800")", 1, 2, "\\U escape of a lone low surrogate"},
        {"octal above 377", R"("\400")", 1, 2, "octal escape above \\377"},
        {"columns count characters, not bytes", "(\"éé\" *)", 1, 7, "expected ',' or ')' in array, found '*'"},
        {"CR LF ends one line", "(a,\r\nb,\r\n*", 3, 1, "expected a value, found '*'"},
        {"a lone CR ends a line", "(\r\r*", 3, 1, "expected a value, found '*'"},
        {"malformed UTF-8", "(a,\n \xC3)", 2, 2, "the text is not valid UTF-8"},
        {"malformed UTF-8 after a byte-order mark", "\xEF\xBB\xBF" "a\xFF", 1, 2, "the text is not valid UTF-8"},
        {"UTF-16 of odd length", utf16(u"(a)", false) + "x", 1, 4, "the UTF-16 text has an odd number of bytes"},
        {"UTF-16 lone high surrogate", utf16(u"\"a\xD800\"", true), 1, 3, "the UTF-16 text has a lone high surrogate"},
        {"UTF-16 lone low surrogate", utf16(u"\n\xDC00", false), 2, 1, "the UTF-16 text has a lone low surrogate"},
        {"nesting one level too deep", nested(kPropertyListMaxDepth + 1), 1, kPropertyListMaxDepth + 1,
         "arrays and dictionaries nest deeper than 512 levels"},
        {"dictionaries count towards the depth too", std::string(kPropertyListMaxDepth - 1, '(') + "{a=(", 1,
         kPropertyListMaxDepth + 3, "arrays and dictionaries nest deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        // The parse runs once, and reason, line and column are then checked apart, so a wrong
        // position does not hide a wrong message.
        const Failure failure = failureOf(parsePropertyList, c.text);
        EXPECT_EQ(failure.reason, c.reason) << c.name;
        EXPECT_EQ(failure.line, c.line) << c.name;
        EXPECT_EQ(failure.column, c.column) << c.name;
    }
}

TEST(PropertyList, ErrorMessageSaysWhereAndWhy) {
    try {
        // On the second line two blanks come first, then b in column 3 and c in column 5, where a
        // comma or bracket was due.
        parsePropertyList("(a,\n  b c)");
        FAIL() << "parsed";
    } catch (const PropertyListError& error) {
        EXPECT_STREQ(error.what(), "line 2, column 5: expected ',' or ')' in array, found 'c'");
        EXPECT_EQ(error.path(), "");
    }
}

TEST(PropertyList, LongKeysAreCutShortInMessages) {
    // The message quotes the first 40 characters of the key and puts three dots for the rest, so
    // its length does not grow with the input.
    const std::string key(100, 'k');
    const Failure failure = failureOf(parseStringsFile, key + " x");
    EXPECT_EQ(failure.reason, "expected '=' or ';' after the key \"" + std::string(40, 'k') + "...\", found 'x'");
}

TEST(PropertyList, HostileNestingAndSizeAreErrorsOrValuesNeverCrashes) {
    // Far past the depth limit: refused at the limit, without a deep stack.
    EXPECT_EQ(failureOf(parsePropertyList, std::string(1'000'000, '(')).column, kPropertyListMaxDepth + 1);
    std::string dictionaries;
    // Opens a dictionary inside the value of the one before, to show that braces are held to the
    // same limit as brackets.
    for (int i = 0; i < 100'000; ++i) dictionaries += "{a=";
    EXPECT_EQ(failureOf(parsePropertyList, dictionaries).reason,
              "arrays and dictionaries nest deeper than 512 levels");

    // Length is limited only by the input.
    const std::string big(4'000'000, 'x');
    EXPECT_EQ(parsePropertyList("\"" + big + "\""), PropertyListValue(big));
    std::string wide = "(";
    // Each item brings its own comma; the one left before the closing bracket is allowed and adds
    // no further item.
    for (int i = 0; i < 200'000; ++i) wide += "a,";
    EXPECT_EQ(parsePropertyList(wide + ")").asArray()->size(), 200'000u);
}

TEST(PropertyListValue, AnswersItsKindAndEntries) {
    const PropertyListValue value = Dictionary{{"name", "x"}, {"list", Array{"1"}}, {"raw", ByteBuffer{1}}};
    EXPECT_TRUE(value.isDictionary());
    // Must stop the test on failure, because the next line follows the pointer.
    ASSERT_NE(value.objectForKey("name"), nullptr);
    EXPECT_EQ(*value.objectForKey("name")->asString(), "x");
    EXPECT_TRUE(value.objectForKey("list")->isArray());
    EXPECT_TRUE(value.objectForKey("raw")->isData());
    // Null answers three different questions here: a key that is missing, a value asked for as the
    // wrong kind, and a key looked up in something that is no dictionary.
    EXPECT_EQ(value.objectForKey("none"), nullptr);
    EXPECT_EQ(value.asString(), nullptr);
    EXPECT_EQ(PropertyListValue("x").objectForKey("x"), nullptr);
    // A value built from nothing is a string of length 0, not a kind of its own.
    EXPECT_EQ(PropertyListValue().asString()->size(), 0u);
    // A string and data of the same bytes are different values.
    EXPECT_NE(PropertyListValue("a"), PropertyListValue(ByteBuffer{'a'}));
}

TEST(StringsFile, ReadsTablesInEveryForm) {
    // Tables come with or without braces, and in the form without them a key may stand alone as
    // its own value. Values stay text, so 0.00 keeps its digits.
    const struct {
        const char* name;
        std::string text;
        Strings expected;
    } cases[] = {
        {"empty text is an empty table", "", {}},
        {"only comments", "// nothing\n/* here */", {}},
        {"quoted, bare and key-only entries", "\"Copy\" = \"Copier\";\nGeneral = 0.00 ;\n\"Alone\";",
         {{"Copy", "Copier"}, {"General", "0.00"}, {"Alone", "Alone"}}},
        {"escapes in keys and values", R"("a\tb" = "line\none\U00e9";)", {{"a\tb", "line\noneé"}}},
        {"duplicate key: the last wins", "a = 1; a = 2;", {{"a", "2"}}},
        {"dictionary in braces", "{ a = b; \"c\" = \"\"; }", {{"a", "b"}, {"c", ""}}},
        {"byte-order mark of UTF-8", "\xEF\xBB\xBF" "k = v;", {{"k", "v"}}},
        {"UTF-16 with a mark", utf16(u"\"Sum\" = \"Σ\";", true), {{"Sum", "Σ"}}},
        {"empty key", "\"\" = x;", {{"", "x"}}},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(parseStringsFile(c.text), c.expected) << c.name;
        } catch (const PropertyListError& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
        }
    }
}

TEST(StringsFile, RefusesWhatIsNoTableOfStrings) {
    // Unlike a property list, a table takes only strings as values, and a wrong one is reported
    // where it begins: in the second line of the first row the bracket is in column 5. A missing
    // semicolon is noticed only at the next token, even if that is on the following line.
    const struct {
        const char* name;
        std::string text;
        std::size_t line, column;
        const char* reason;
    } cases[] = {
        {"an array value", "a = b;\nc = (d);", 2, 5, "expected a string as the value of \"c\", found '('"},
        {"a data value", "a = <00>;", 1, 5, "expected a string as the value of \"a\", found '<'"},
        {"a dictionary value in braces", "{ a = { }; }", 1, 7, "expected a string as the value of \"a\", found '{'"},
        {"a value missing", "a = ;", 1, 5, "expected a string as the value of \"a\", found ';'"},
        {"missing ';'", "a = b\nc = d;", 2, 1, "expected ';' after the value of \"a\", found 'c'"},
        {"missing '=' or ';'", "a b;", 1, 3, "expected '=' or ';' after the key \"a\", found 'b'"},
        {"key alone at the end", "\"a\"", 1, 4, "expected '=' or ';' after the key \"a\", found the end of the text"},
        {"no key", "= b;", 1, 1, "expected a key, found '='"},
        {"an array as the table", "(a, b)", 1, 1, "expected a key, found '('"},
        {"text after the braces", "{ a = b; } c", 1, 12,
         "expected the end of the text after the property list, found 'c'"},
        {"unterminated value", "a = \"b;", 1, 5, "unterminated quoted string"},
    };
    for (const auto& c : cases) {
        // The same comparison as for property lists, with the other parser passed in.
        const Failure failure = failureOf(parseStringsFile, c.text);
        EXPECT_EQ(failure.reason, c.reason) << c.name;
        EXPECT_EQ(failure.line, c.line) << c.name;
        EXPECT_EQ(failure.column, c.column) << c.name;
    }
}

TEST(PropertyListFile, ReadsFilesAndNamesThemInErrors) {
    // Has to live through the whole test, since the files disappear with it.
    const TemporaryFolder folder;
    // The mark and the comment show that a file goes through the same decoding and syntax as text
    // in memory.
    const auto table = folder.write("ErrorStrings.strings", "\xEF\xBB\xBF/* messages */\n\"NoFile\" = \"No file\";\n");
    EXPECT_EQ(readStringsFile(table), (Strings{{"NoFile", "No file"}}));
    const auto list = folder.write("DisplayFormats.strings", "(General, \"0.00\")");
    EXPECT_EQ(readPropertyListFile(list), PropertyListValue(Array{"General", "0.00"}));

    const auto broken = folder.write("broken.plist", "{\n  a = b\n}");
    try {
        readPropertyListFile(broken);
        FAIL() << "read";
    } catch (const PropertyListError& error) {
        // The path is both kept on its own and put in front of the message, ahead of the position.
        EXPECT_EQ(error.path(), broken.string());
        EXPECT_EQ(error.line(), 3u);
        EXPECT_EQ(std::string(error.what()),
                  broken.string() + ": line 3, column 1: expected ';' after the value of \"a\", found '}'");
    }

    // Neither path can give any text: the first does not exist, and the second exists but is a
    // folder.
    const struct {
        std::filesystem::path path;
        const char* reason;
    } unreadable[] = {
        {folder.path() / "missing.strings", "no such file"},
        {folder.path(), "not a regular file"},
    };
    for (const auto& u : unreadable) {
        // The plus sign turns each lambda into a plain function pointer. Without it the two would
        // have different types and could not stand in one braced list.
        for (const auto& read : {+[](const std::filesystem::path& p) { (void)readStringsFile(p); },
                                 +[](const std::filesystem::path& p) { (void)readPropertyListFile(p); }}) {
            try {
                read(u.path);
                ADD_FAILURE() << u.path << " read";
            } catch (const PropertyListError& error) {
                EXPECT_EQ(error.reason(), u.reason);
                // Nothing was read, so there is no position: the line is 0 and the message goes
                // straight from the path to the reason.
                EXPECT_EQ(error.line(), 0u);
                EXPECT_EQ(std::string(error.what()), u.path.string() + ": " + u.reason);
            }
        }
    }
}

}  // namespace vorn
