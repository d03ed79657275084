/*
 * Pins the name tables that turn formula and macro text into opcodes, and the lookups that search
 * them. The table tests check the size, the end row, chosen positions and the opcode ranges, so
 * that an inserted, moved or renumbered row shows up. The lookup tests pass text that starts with
 * a name and may run on, and expect the row found, or null when no name fits. Together they show
 * that matching ignores case and how the character after a name can prevent a match.
 */
#include "formula/NameTables.h"
#include "formula/ScriptNameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vorn {

namespace {

template <typename Row>
int rowsBeforeEnd(const Row* table) {
    // The scan has no bound of its own and relies on the table having an end row.
    int n = 0;
    while (!isEndRow(table[n])) ++n;
    return n;
}

// N is deduced from the array, so the declared size can be compared with the rows counted up to
// the first end row. For funcs, 248 rows need an array of 249 with the end row at index 248. An
// end row placed too early would make the count fall short, hiding the rows behind it from every
// scan.
template <typename Row, int N>
void expectWellFormed(const Row (&table)[N], int expectedRows, int endCategory = 15) {
    EXPECT_EQ(rowsBeforeEnd(table), expectedRows);
    ASSERT_EQ(N, expectedRows + 1);
    EXPECT_EQ(table[N - 1].opcode, -1);
    EXPECT_STREQ(table[N - 1].name, "");
    EXPECT_EQ(table[N - 1].category, endCategory);
    for (int i = 0; i + 1 < N; ++i) {
        ASSERT_NE(table[i].name, nullptr) << i;
        EXPECT_GT(std::strlen(table[i].name), 0u) << i;
        // Only the end row may have a negative opcode.
        EXPECT_GE(table[i].opcode, 0) << table[i].name;
    }
}

}  // namespace

// The end rows carry category 15 in all six tables, including the script tables, whose rows pinned
// below have category 0. Adding or removing a row means changing its count here.
TEST(NameTables, RowCountsAndEndRows) {
    expectWellFormed(funcs, 248);
    expectWellFormed(consts, 94);
    expectWellFormed(oprs, 30);
    expectWellFormed(scriptFuncs, 137);
    expectWellFormed(scriptConsts, 128);
    expectWellFormed(scriptOprs, 1);
}

// The opcodes are stored in documents: a few rows pinned by position and value.
TEST(NameTables, StoredOpcodesByPosition) {
    const struct { const NameEntry* table; int index; const char* name; int opcode; int category; } rows[] = {
        {funcs, 0, "(", 0, 15},
        {funcs, 3, "SUM(", 13, 0},
        {funcs, 4, "@SUM(", 108, 1},
        {funcs, 13, "@AVE(", 110, 1},
        {funcs, 111, "@@(", 66, 9},
        {funcs, 205, "MESSAGEIF(", 148, 15},
        {funcs, 242, "GETINPUT(", 309, 8},
        {funcs, 247, "@FORMAT(", 350, 5},
        {consts, 0, "TRUE()", 23, 6},
        {consts, 2, "PI()", 2, 6},
        {consts, 11, "ERRORCONST", 71, 6},
        {consts, 56, "DIDCHANGE", 340, 6},
        {consts, 93, "@HOSTNAME", 370, 7},
        {scriptFuncs, 0, "SETCOLOR(", 181, 0},
        {scriptFuncs, 9, "CLR(", 192, 0},
        {scriptFuncs, 136, "LOWERRIGHT(", 460, 0},
        {scriptConsts, 0, "SCRIPTERROR", 273, 0},
        {scriptConsts, 19, "HIDDENFMT", 292, 0},
        {scriptConsts, 47, "SORTBYROW", 341, 0},
        {scriptConsts, 49, "MENUBYROW", 341, 0},
        {scriptConsts, 126, "baseRangeGraphItem", 441, 0},
        {scriptConsts, 127, "SHEETPROTECTION", 458, 0},
    };
    // Both index and opcode are compared, so a row inserted in the middle fails even if no opcode
    // changed. Two names may share an opcode, as SORTBYROW and MENUBYROW share 341.
    for (const auto& r : rows) {
        EXPECT_STREQ(r.table[r.index].name, r.name) << r.index;
        EXPECT_EQ(r.table[r.index].opcode, r.opcode) << r.name;
        EXPECT_EQ(r.table[r.index].category, r.category) << r.name;
    }
    // A higher precedence binds tighter: "^" with 30 comes before "/" with 20, and that before "+"
    // with 10.
    const struct { int index; const char* name; int opcode; int precedence; int category; } ops[] = {
        {0, "<AND>", 27, 4, 14}, {3, "+", 3, 10, 14},   {6, "/", 6, 20, 14},
        {16, "=", 17, 5, 14},    {25, "#NOT#", 92, 4, 9}, {26, "^", 64, 30, 14},
        {27, "&", 68, 10, 14},   {29, "!", 128, 40, 14},
    };
    for (const auto& o : ops) {
        EXPECT_STREQ(oprs[o.index].name, o.name);
        EXPECT_EQ(oprs[o.index].opcode, o.opcode) << o.name;
        EXPECT_EQ(oprs[o.index].precedence, o.precedence) << o.name;
        EXPECT_EQ(oprs[o.index].category, o.category) << o.name;
    }
    EXPECT_STREQ(scriptOprs[0].name, ":=");
    EXPECT_EQ(scriptOprs[0].opcode, 189);
    // The assignment stands below even "<AND>", which has 4.
    EXPECT_EQ(scriptOprs[0].precedence, 3);
}

// Macro functions end in "(" and macro constants contain none, so the two kinds of name can't be
// confused. The limits are reached by pinned rows: SETCOLOR( has 181 and LOWERRIGHT( 460,
// SCRIPTERROR 273 and SHEETPROTECTION 458.
TEST(NameTables, MacroOpcodesStayInTheirRange) {
    for (const NameEntry* r = scriptFuncs; !isEndRow(*r); ++r) {
        EXPECT_GE(r->opcode, 181) << r->name;
        EXPECT_LE(r->opcode, 460) << r->name;
        EXPECT_EQ(r->name[std::strlen(r->name) - 1], '(') << r->name;
    }
    for (const NameEntry* r = scriptConsts; !isEndRow(*r); ++r) {
        EXPECT_GE(r->opcode, 273) << r->name;
        EXPECT_LE(r->opcode, 458) << r->name;
        EXPECT_EQ(std::strchr(r->name, '('), nullptr) << r->name;
    }
    for (const NameEntry* r = funcs; !isEndRow(*r); ++r)
        EXPECT_EQ(r->name[std::strlen(r->name) - 1], '(') << r->name;
}

TEST(NameLookup, FunctionsAndConstants) {
    struct Case { const char* text; const char* name; int opcode; };
    // A null name means that no row may be found, and the opcode is then not looked at.
    const Case functionCases[] = {
        {"sum(A1)", "SUM(", 13},
        {"@sum(A1)", "@SUM(", 108},
        {"(1)", "(", 0},
        {"Log10(x)", "LOG10(", 44},
        {"iserr(", "ISERR(", 60},
        {"sum", nullptr, 0},   // a function name needs its "("
        {"summ(", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : functionCases) {
        // The text goes on after the name, so the lookup has to match a beginning: "sum(A1)" finds
        // "SUM(", while "summ(" finds nothing.
        const NameEntry* row = findFunc(c.text);
        if (!c.name) {
            EXPECT_EQ(row, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.text;
        EXPECT_STREQ(row->name, c.name);
        EXPECT_EQ(row->opcode, c.opcode);
    }
    // The longer spelling wins where both fit: "PI()*2" gives the row "PI()", not "PI". Capitals,
    // digits, "_" and "$" after the name prevent a match, while "*", "." and "+" end it.
    const Case constantCases[] = {
        {"PI()*2", "PI()", 2},
        {"PI*2", "PI", 2},
        {"PIX", nullptr, 0},          // an upper-case letter continues the word
        {"PI2", nullptr, 0},
        {"PI_", nullptr, 0},
        {"PI$", nullptr, 0},
        {"pix", "PI", 2},             // but a lower-case one does not
        {"PI.x", "PI", 2},
        {"ERRORCONST", "ERRORCONST", 71},
        {"ERR+1", "ERR", 71},
        {"RANDOM()", "RANDOM()", 33},
        {"rand()", "RAND()", 33},
        {"@na()", "@NA()", 30},
        {"true", "TRUE", 23},
        {"TRUEX", nullptr, 0},
        {"HOSTNAME", "HOSTNAME", 370},
        {"PROD", nullptr, 0},
    };
    for (const auto& c : constantCases) {
        const NameEntry* row = findConst(c.text);
        if (!c.name) {
            EXPECT_EQ(row, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.text;
        EXPECT_STREQ(row->name, c.name) << c.text;
        EXPECT_EQ(row->opcode, c.opcode) << c.text;
    }
    // Null text is accepted by the three formula lookups and finds no row.
    EXPECT_EQ(findFunc(nullptr), nullptr);
    EXPECT_EQ(findConst(nullptr), nullptr);
    EXPECT_EQ(findOpr(nullptr), nullptr);
}

// Several operators begin with another one, so the longest must win: "<AND>B1", "<=1" and "<>1"
// all start with "<", and taking that first would leave the rest as a stray operand. Different
// spellings can share an opcode, as ">=" and "=>" do with 19.
TEST(NameLookup, OperatorsLongestFirst) {
    const struct { const char* text; const char* name; int opcode; } cases[] = {
        {"<AND>B1", "<AND>", 27},
        {"<and>B1", "<AND>", 27},
        {"<B1", "<", 20},
        {"<=1", "<=", 21},
        {"<>1", "<>", 22},
        {"=>1", "=>", 19},
        {">=1", ">=", 19},
        {">1", ">", 18},
        {"==1", "==", 17},
        {"=1", "=", 17},
        {"and b", "AND", 27},
        {"#not#a", "#NOT#", 92},
        {"::A1", "::", 128},
        {"!A1", "!", 128},
        {"!=1", "!=", 22},
        {"%", nullptr, 0},
        {":=", nullptr, 0},
    };
    for (const auto& c : cases) {
        const OperatorEntry* row = findOpr(c.text);
        if (!c.name) {
            EXPECT_EQ(row, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.text;
        EXPECT_STREQ(row->name, c.name) << c.text;
        EXPECT_EQ(row->opcode, c.opcode) << c.text;
    }
}

TEST(NameLookup, MacroTables) {
    // CLR( and CLEAR( are two names for one command, so their rows must keep the same opcode.
    const NameEntry* clr = findScriptFunc("clr(a1)");
    const NameEntry* clear = findScriptFunc("CLEAR(A1)");
    ASSERT_NE(clr, nullptr);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clr->opcode, clear->opcode);
    EXPECT_EQ(clr->opcode, 192);
    // The macro SETCOLOR( is a command of its own beside the formula function.
    EXPECT_EQ(findScriptFunc("setcolor(a1,2)")->opcode, 181);
    EXPECT_EQ(findFunc("setcolor(a1,2)")->opcode, 154);
    // Formula functions aren't in the macro table, so a caller that accepts both has to ask both
    // lookups.
    EXPECT_EQ(findScriptFunc("SUM("), nullptr);

    const struct { const char* text; int opcode; } consts[] = {
        {"SCRIPTERROR", 273}, {"WRAPALIGN", 283}, {"topTitleGraphItem", 428},
        {"NOVORNLEGEND", 448}, {"novornlegend", 448}, {"CURRENTCELL", 275},
        {"SORTBYCOL", 342}, {"MENUBYCOL", 342}, {"SHEETPROTECTION", 458},
        {"baseRangeGraphItem", 441}, {"xyPrecisionGraphItem", 423},
    };
    // Names written in mixed case are found as well, and "novornlegend" gives the same opcode as
    // its capitals.
    for (const auto& c : consts) {
        const NameEntry* row = findScriptConst(c.text);
        ASSERT_NE(row, nullptr) << c.text;
        EXPECT_EQ(row->opcode, c.opcode) << c.text;
    }
    // The trailing S continues the word, so the shorter CURRENTCELL isn't taken.
    EXPECT_EQ(findScriptConst("CURRENTCELLS"), nullptr);
    EXPECT_EQ(findScriptConst("PI"), nullptr);

    const OperatorEntry* assign = findScriptOpr(":= 5");
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->opcode, 189);
    // A bare "=" belongs to the formula operators; only ":=" assigns here.
    EXPECT_EQ(findScriptOpr("="), nullptr);
}

}  // namespace vorn
