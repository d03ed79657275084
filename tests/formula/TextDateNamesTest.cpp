// Every name of the text and date functions, plain and "@", reaches its
// handler: called with arguments it accepts, none gives error 23 ("!FUNC")
// or error 2 ("!FRMA").

#include "formula/FormulaErrorCode.h"
#include "formula/NameTables.h"
#include "tests/formula/FormulaValueSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vorn {

namespace {

// Arguments each function accepts, by opcode.
const std::map<int, std::string> kArguments = {
    {57, "\"12\""},         {58, "\"ab\",2"},           {59, "\"ab\""},         {69, "\"ab\""},
    {70, "\"ab\""},         {72, "\"b\",\"ab\",0"},     {73, "\"ab\",1"},       {74, "\"ab\",1"},
    {75, "\"ab\",0,1"},     {76, "\"ab\""},             {77, "\"ab\""},         {78, "\"ab\""},
    {79, "\"a\",\"a\""},    {82, "\"ab\""},             {103, "\" ab \""},      {125, "\"ab\",0,1,\"c\""},
    {152, "\"12\""},        {153, "1"},                 {350, "1,2"},           {87, "2001,1,1"},
    {88, "0"},              {89, "0"},                  {90, "0"},              {104, "0"},
    {105, "0"},             {106, "0"},                 {100, "5"},             {107, "1,2,3"},
    {124, "\"9:30\""},      {130, "0"},                 {149, "0"},             {151, "20010101"},
    {159, "0,1"},           {160, "0,1"},               {161, "0"},
};

// Walks the name table and not the argument map, so when several names share an opcode each of
// them is tried with the same arguments.
TEST(TextDateNames, EveryFunctionNameReachesItsHandler) {
    int seen = 0;
    for (const NameEntry* row = funcs; !isEndRow(*row); ++row) {
        const auto arguments = kArguments.find(row->opcode);
        // Functions of other kinds have no entry in the map and are passed over.
        if (arguments == kArguments.end()) continue;
        // The table name already ends with its opening parenthesis, so only the closing one is
        // added: for opcode 107 the formula is "=", the name, then "1,2,3)".
        const std::string formula = std::string("=") + row->name + arguments->second + ")";
        const FormulaResult result = formulaResult(formula);
        // Only the type is compared, as the values are not the point here. Any error has another
        // type and fails, whatever its code.
        EXPECT_TRUE(result.type == kValueNumber || result.type == kValueString)
            << formula << " gives type " << result.type << " error " << result.error;
        ++seen;
    }
    // Each opcode has at least one name.
    EXPECT_GE(seen, static_cast<int>(kArguments.size()));
}

// Constants are written without parentheses or arguments. Their value depends on the time of the
// run, so only its type can be checked.
TEST(TextDateNames, EveryClockConstantReachesItsHandler) {
    for (const NameEntry* row = consts; !isEndRow(*row); ++row) {
        if (row->opcode != 85 && row->opcode != 91) continue;
        const FormulaResult result = formulaResult(std::string("=") + row->name);
        EXPECT_EQ(result.type, kValueNumber) << row->name;
    }
}

}  // namespace

}  // namespace vorn
