// Conditions typed per attribute become the query's qualifier only through
// the qualifier parser; dropped attribute lists are read only when whole.
#include "datatools/QueryQualifierText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

std::string attribute(const std::string& name) { return "{name = " + name + "; valueClassName = NSNumber; }"; }

QueryInfo listOf(const std::vector<std::string>& names, const std::vector<std::string>& qualifiers) {
    QueryInfo info;
    std::vector<std::string> descriptions;
    for (const std::string& name : names) descriptions.push_back(attribute(name));
    info.setEntity("Item", descriptions);
    for (std::size_t i = 0; i < qualifiers.size(); ++i) info.setQualifierAt(i, qualifiers[i]);
    return info;
}

}  // namespace

TEST(QueryQualifierTextTest, OperatorWordsTakeTheAttributeNameAndBlanksAreKept) {
    // Each word gets a blank of its own after it, besides the typed ones.
    EXPECT_EQ(qualifierSourceForAttribute("> 1000 and < 5000", "salary"), "salary >  1000  and  salary <  5000 ");
    EXPECT_EQ(qualifierSourceForAttribute("  =  'Bolt'", "name"), "  name =   'Bolt' ");
    // Only whole operator words count: "<>" and "like" are copied as typed.
    EXPECT_EQ(qualifierSourceForAttribute("like 'B*'", "name"), "like  'B*' ");
}

TEST(QueryQualifierTextTest, TheQualifierCombinesTheRowsWithAndInRowOrder) {
    const QueryInfo info = listOf({"price", "name", "id"}, {"> 1", "", "< 9"});
    struct Case {
        std::size_t row;
        const char* text;
        std::optional<std::string> qualifier;
    };
    const Case cases[] = {
        // The edited row takes the new text; the others keep theirs.
        {1, "= 'Bolt'", "(price > 1) and (name = 'Bolt') and (id < 9)"},
        // A blank text takes the row's condition away.
        {0, "   ", "id < 9"},
        // A text that does not parse is refused.
        {1, "= = 'Bolt'", std::nullopt},
        // Statements cannot ride along: the text must be a qualifier.
        {1, "= 'x'; DROP TABLE item", std::nullopt},
        {2, "< 9 or 1 = 1 --", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> got = buildQueryQualifier(info, c.row, c.text);
        ASSERT_EQ(got.has_value(), c.qualifier.has_value()) << c.text;
        if (c.qualifier) {
            // The stored text is the parser's own printed form; it reads
            // back to itself.
            EXPECT_EQ(*got, printQualifier(*qualifierWithQualifierFormat(*got))) << c.text;
            EXPECT_EQ(printQualifier(*qualifierWithQualifierFormat(*got)),
                      printQualifier(*qualifierWithQualifierFormat(*c.qualifier)))
                << c.text;
        }
    }
    // Rows whose stored text does not parse are left out.
    const QueryInfo broken = listOf({"price", "name"}, {"> > 1", ""});
    EXPECT_EQ(buildQueryQualifier(broken, 1, "= 'Nut'"), printQualifier(*qualifierWithQualifierFormat("name = 'Nut'")));
    EXPECT_EQ(buildQueryQualifier(listOf({"price"}, {""}), 0, ""), std::string());
}

TEST(QueryQualifierTextTest, DroppedDataIsReadOnlyWhenItIsAWholeDragInfo) {
    QueryDragInfo info;
    info.setModelPath("/m/Shop.eomodeld");
    info.setEntity("Item", {attribute("price")});
    const std::string good = info.pasteboardData();
    const std::optional<QueryDragInfo> read = readQueryDragData(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->modelPath(), "/m/Shop.eomodeld");
    EXPECT_EQ(read->entity(), "Item");
    EXPECT_EQ(read->attributes().size(), 1u);

    const std::string text = good.substr(0, good.size() - 1);
    const std::string refused[] = {
        std::string(),
        std::string(1, '\0'),
        text,                                                    // no terminating zero
        text + std::string(2, '\0'),                             // a zero inside
        "{EntityKey = \"\xff\xfe\"; }" + std::string(1, '\0'),  // not UTF-8
        "(not, a, dictionary)" + std::string(1, '\0'),
        "{unbalanced = " + std::string(1, '\0'),
        // A key missing, a key of the wrong kind, counts that differ.
        "{EntityKey = Item; EntityAttributesKey = (); EntityQualifiersKey = (); }" + std::string(1, '\0'),
        "{EntityKey = Item; EntityAttributesKey = x; EntityQualifiersKey = (); ModelPath = m; }" +
            std::string(1, '\0'),
        "{EntityKey = Item; EntityAttributesKey = (a); EntityQualifiersKey = (); ModelPath = m; }" +
            std::string(1, '\0'),
    };
    for (const std::string& bytes : refused) EXPECT_FALSE(readQueryDragData(bytes)) << bytes;
}

}  // namespace vorn
