/*
 * Checks with two tables of PostScript names how bold and italic are read out of a font name and
 * how a name is rewritten to carry a wanted pair of traits. The first table feeds each name to
 * both readers, and the second passes a name with two flags to fontNameWithTraits and compares the
 * whole result. Both failure messages print the input name, which is what tells the table rows
 * apart.
 */
#include "engine/FontTraits.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(FontTraits, ReadsTraitsFromPostScriptNames) {
    // A style word needs a family before its hyphen and nothing unrelated after it: "-Bold" and
    // "Foo-BoldNarrow" both read as plain. Demi counts as bold.
    const struct { const char* name; bool bold, italic; } cases[] = {
        {"Helvetica", false, false},          {"Helvetica-Bold", true, false},
        {"Helvetica-Oblique", false, true},   {"Helvetica-BoldOblique", true, true},
        {"Times-Roman", false, false},        {"Times-BoldItalic", true, true},
        {"Helvetica-Narrow", false, false},   {"Helvetica-Narrow-Bold", true, false},
        {"AvantGarde-Demi", true, false},     {"ZapfChancery-MediumItalic", false, true},
        {"Bolder-Sans", false, false},        {"-Bold", false, false},
        {"", false, false},                   {"Foo-BoldNarrow", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fontNameHasBold(c.name), c.bold) << c.name;
        EXPECT_EQ(fontNameHasItalic(c.name), c.italic) << c.name;
    }
}

TEST(FontTraits, WritesTheFamilysOwnStyleWords) {
    // The flags state the wanted result, not a change to make. Dropping bold from Times-Bold
    // restores Times-Roman, while Other-Bold becomes just Other. Light stays beside Italic but
    // gives way to Bold.
    const struct { const char* name; bool bold, italic; const char* out; } cases[] = {
        {"Helvetica", true, false, "Helvetica-Bold"},
        {"Helvetica", false, true, "Helvetica-Oblique"},
        {"Helvetica-Bold", true, true, "Helvetica-BoldOblique"},
        {"Helvetica-BoldOblique", false, false, "Helvetica"},
        {"Times-Roman", true, false, "Times-Bold"},
        {"Times-Roman", false, true, "Times-Italic"},
        {"Times-Bold", false, false, "Times-Roman"},
        {"Times-BoldItalic", false, true, "Times-Italic"},
        {"Courier", true, true, "Courier-BoldOblique"},
        {"Courier-Oblique", false, false, "Courier"},
        {"Helvetica-Narrow", true, false, "Helvetica-Narrow-Bold"},
        {"Helvetica-Narrow-Bold", false, true, "Helvetica-Narrow-Oblique"},
        {"ZapfChancery-MediumItalic", false, false, "ZapfChancery-Medium"},
        {"Futura-Light", false, true, "Futura-LightItalic"},
        {"Futura-Light", true, false, "Futura-Bold"},
        {"MyFont", true, true, "MyFont-BoldItalic"},
        {"MyFont-Italic", false, false, "MyFont"},
        {"Other-Roman", true, false, "Other-Bold"},
        {"Other-Bold", false, false, "Other"},
    };
    for (const auto& c : cases) EXPECT_EQ(fontNameWithTraits(c.name, c.bold, c.italic), c.out) << c.name;
}

}  // namespace vorn
