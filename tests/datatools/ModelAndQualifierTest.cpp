// Model files, the model group, qualifiers and the SQL made of them.
#include "tests/datatools/QueryTestSupport.h"

#include "datatools/QueryInfo.h"
#include "datatools/QueryUtilities.h"
#include "platform/db/DbError.h"
#include "platform/db/Model.h"
#include "platform/db/ModelGroup.h"
#include "platform/db/Qualifier.h"
#include "platform/db/SqlBuilder.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListWriter.h"

#include <filesystem>
#include <fstream>

namespace vorn {

namespace {

// Covers the way from a model file to a query: models are read from files or taken from a
// database, shared through the model group, and used to turn qualifier texts into SQL. Refusals
// appear as DbError at the lower level and as an alert with a null result in QueryUtilities.
class ModelTest : public QueryTest {
protected:
    std::string writeModel(const std::string& name, const std::string& text) {
        const std::string path = folder.file(name);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is used. An earlier file of the same name is replaced.
        std::ofstream(path) << text;
        return path;
    }
};

// Two entities, with A pointing to B through bId. The markers stand for one more attribute of A,
// the destination entity and the attribute joined to, so a case can spoil one of them.
const char* const kEntities = R"(entities = (
    {name = A; externalName = a; primaryKeyAttributes = (id);
     attributes = ({name = id; columnName = id; }, {name = bId; columnName = b_id; }, %ATTR%);
     relationships = ({name = toB; destination = %DEST%; joins = ({sourceAttribute = bId; destinationAttribute = %JOIN%; }); }); },
    {name = B; externalName = b; attributes = ({name = id; columnName = id; }, {name = label; columnName = label; }); }
);)";

std::string model(const std::string& adaptor, const std::string& attr, const std::string& dest,
                  const std::string& join) {
    std::string e = kEntities;
    // Replaces the first place where the key stands. The key has to be there: otherwise find
    // returns npos and replace throws.
    auto put = [&e](const std::string& key, const std::string& value) { e.replace(e.find(key), key.size(), value); };
    put("%ATTR%", attr);
    put("%DEST%", dest);
    put("%JOIN%", join);
    return "{adaptorName = " + adaptor + "; connectionDictionary = {databasePath = x.db; }; " + e + "}";
}

TEST_F(ModelTest, BadModelFilesAreRefused) {
    const std::string fine = "{name = bLabel; definition = \"toB.label\"; }";
    // The same template with sound values loads, so a refusal below comes from the one part that a
    // case changes.
    EXPECT_NO_THROW(Model::initWithContentsOfFile(writeModel("Fine.eomodel", model("SQLite", fine, "B", "id"))));
    // The binary text is given its length, 10, because its last two bytes are zero and the string
    // would otherwise end before them.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no property list", "{adaptorName = SQLite; entities = ("},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"an unknown adaptor", model("Oracle", fine, "B", "id")},
        {"a join to no entity", model("SQLite", fine, "C", "id")},
        {"a join to no attribute", model("SQLite", fine, "B", "nothing")},
        {"a read format", model("SQLite", "{name = x; columnName = x; readFormat = \"lower(%P)\"; }", "B", "id")},
        {"a write format", model("SQLite", "{name = x; columnName = x; writeFormat = \"%V\"; }", "B", "id")},
        {"a definition that is no key path", model("SQLite", "{name = x; definition = \"count(*)\"; }", "B", "id")},
        {"a definition through no relationship", model("SQLite", "{name = x; definition = \"toC.label\"; }", "B", "id")},
    };
    for (const auto& c : cases) {
        const std::string path = writeModel("Bad.eomodel", c.text);
        // Model throws, while loadModel turns the same failure into a null result and one alert
        // that has the caller's title and the path.
        EXPECT_THROW(Model::initWithContentsOfFile(path), DbError) << c.what;
        alerts.clear();
        EXPECT_EQ(QueryUtilities::loadModel(path, true, "Query error"), nullptr) << c.what;
        EXPECT_EQ(alerts, std::vector<std::string>{"Query error|Could not load model file\n" + path}) << c.what;
    }
}

TEST_F(ModelTest, TheFolderFormAndTheGroupByFullPath) {
    // Two models of the same name in different folders; only the path tells them apart.
    const std::string first = makeShop("one");
    const std::string second = makeShop("two");
    auto a = QueryUtilities::loadModel(first, false, "");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Shop");
    EXPECT_EQ(a->adaptorName(), "SQLite");
    ASSERT_TRUE(a->entityNamed("Item"));
    EXPECT_EQ(a->entityNamed("Item")->externalName, "item");
    EXPECT_EQ(a->entityNamed("Dept")->relationshipNamed("items")->isToMany, true);
    // A trailing slash doesn't make another path: the pointer is the same, and the count of 2
    // below shows that nothing was added for it.
    EXPECT_EQ(QueryUtilities::loadModel(first + "/", false, ""), a) << "the same file, loaded once";
    auto b = QueryUtilities::loadModel(second, false, "");
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(ModelGroup::defaultGroup().count(), 2u);

    // A folder whose name ends in .eomodel is listed like a file. C.eomodelx is not, because the
    // whole extension has to match.
    std::filesystem::create_directories(folder.path() / "list" / "sub.eomodel");
    std::ofstream(folder.file("list/A.eomodel")) << "{}";
    std::ofstream(folder.file("list/B.eomodeld")) << "";
    std::ofstream(folder.file("list/C.eomodelx")) << "";
    EXPECT_EQ(QueryUtilities::findFilesWithExtensions({"eomodel", "eomodeld"}, folder.file("list")),
              (std::vector<std::string>{folder.file("list/A.eomodel"), folder.file("list/B.eomodeld"),
                                        folder.file("list/sub.eomodel")}));
    // A folder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(QueryUtilities::findFilesWithExtensions({"eomodel"}, folder.file("none")).empty());
}

TEST_F(ModelTest, ASqliteDatabaseIsItsOwnModel) {
    const std::string path = folder.file("stock.db");
    {
        // The block closes the script, which puts its text on disk before buildSqliteDatabase
        // reads it.
        std::ofstream script(folder.file("stock.sql"));
        script << "CREATE TABLE maker (code TEXT PRIMARY KEY, \"full name\" VARCHAR(40));\n"
                  "CREATE TABLE part (id INTEGER PRIMARY KEY, maker TEXT REFERENCES maker(code), made DATE,\n"
                  "  weight REAL, shape BLOB, ok BOOLEAN, other);\n"
                  "CREATE VIEW heavy AS SELECT id, weight FROM part WHERE weight > 1;\n"
                  "INSERT INTO maker VALUES ('ac', 'Acme'), ('zz', 'Zed');\n"
                  "INSERT INTO part VALUES (1, 'ac', '2024-01-02', 2.5, NULL, 1, 'x'), (2, 'zz', NULL, 0.5, NULL, 0, NULL);\n";
    }
    buildSqliteDatabase(path, folder.file("stock.sql"));
    std::shared_ptr<Model> m = Model::initWithContentsOfFile(path);
    EXPECT_EQ(m->name(), "stock");
    EXPECT_EQ(m->adaptorName(), "SQLite");
    std::vector<std::string> names;
    // The view counts as an entity too, and the names come sorted: heavy was created last and
    // stands first.
    for (const ModelEntity& e : m->entities()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"heavy", "maker", "part"}));
    const ModelEntity* part = m->entityNamed("part");
    ASSERT_NE(part, nullptr);
    std::vector<std::string> types;
    // Joins name, value class and declared type. A column declared without a type, such as other,
    // becomes a string with an empty type.
    for (const ModelAttribute& a : part->attributes) types.push_back(a.name + ":" + a.valueClassName + ":" + a.externalType);
    EXPECT_EQ(types, (std::vector<std::string>{"id:NSNumber:INTEGER", "maker:NSString:TEXT", "made:NSCalendarDate:DATE",
                                               "weight:NSNumber:REAL", "shape:NSData:BLOB", "ok:NSNumber:BOOLEAN",
                                               "other:NSString:"}));
    EXPECT_EQ(part->primaryKeyAttributes, std::vector<std::string>{"id"});
    // The REFERENCES clause on part.maker becomes the relationship to maker that the query below
    // follows as maker_maker.
    ASSERT_EQ(part->relationships.size(), 1u);
    EXPECT_EQ(part->relationships[0].destination, "maker");
    EXPECT_EQ(m->entityNamed("maker")->attributes[1].name, "full name");

    // A qualifier through the foreign key, and a raw statement, both through
    // the database file as the query's model.
    addQuery("Q", 1, path, "A1:B2", "weight > 1", {"id", "makerName=maker_maker.full name"}, false, "", "part");
    book->query("Q");
    addQuery("R", 2, path, "C1:C2", "SELECT \"full name\" FROM maker ORDER BY code");
    book->query("R");
    // Only part 1 passes weight > 1, since part 2 weighs 0.5, so the second row of A1:B2 stays
    // empty. The raw statement returns both makers into C1:C2, in the order of their codes.
    EXPECT_EQ(block(0, 0, 1, 2), (std::vector<std::string>{"n:1 s:Acme s:Acme", "- - s:Zed"}));

    // Not a database, whatever its name: refused as a model file.
    const std::string fake = writeModel("fake.sqlite", "not a database");
    EXPECT_THROW(Model::initWithContentsOfFile(fake), DbError);
    // The extension doesn't decide: this file is named .sqlite but isn't a database, so it is also
    // left out of the folder's list below.
    EXPECT_FALSE(QueryUtilities::isModelFile(fake));
    EXPECT_TRUE(QueryUtilities::isModelFile(path));
    EXPECT_EQ(QueryUtilities::findModelFiles(folder.path().string()), std::vector<std::string>{path});
}

TEST(QualifierTest, TextsReadAndPrintBack) {
    // Printing gives one normal form: both sides of and/or get parentheses, == becomes =, <>
    // becomes != and strings take single quotes.
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"name = 'Bolt'", "name = 'Bolt'"},
        {"price >= 2.5 AND price < 10", "(price >= 2.5) and (price < 10)"},
        {"not (a == 1 or b <> \"x\")", "not ((a = 1) or (b != 'x'))"},
        {"dept.name like 'T*'", "dept.name like 'T*'"},
        {"note = nil", "note = nil"},
        {"s = 'it\\'s; ok'", "s = 'it\\'s; ok'"},
        {"x caseInsensitiveLike 'a?c'", "x caseInsensitiveLike 'a?c'"},
    };
    for (const auto& c : cases) {
        auto q = qualifierWithQualifierFormat(c.text);
        ASSERT_TRUE(q) << c.text;
        EXPECT_EQ(printQualifier(*q), c.printed) << c.text;
        // The printed text is read and printed once more and must not change, so the normal form
        // is stable.
        EXPECT_EQ(printQualifier(*qualifierWithQualifierFormat(printQualifier(*q))), c.printed) << c.text;
    }
    // A blank text means no condition and gives null instead of throwing.
    EXPECT_EQ(qualifierWithQualifierFormat("   "), nullptr);
    // Format markers such as %@ are refused, as are unbalanced parentheses, open strings, a
    // missing operand, and a bare word where a quoted value belongs.
    for (const char* bad : {"name = %@", "%@ = 1", "price > %d", "(name = 'x'", "name = 'x')", "name =",
                            "= 3", "name = 'open", "a = 1 and", "name = bare"})
        EXPECT_THROW(qualifierWithQualifierFormat(bad), DbError) << bad;
}

TEST_F(ModelTest, SqlIsParameterisedWithKeyPathsJoined) {
    auto shop = QueryUtilities::loadModel(makeShop(), false, "");
    ASSERT_TRUE(shop);
    const ModelEntity& item = *shop->entityNamed("Item");
    // The first value contains a quote and a comment mark, and the pattern a real percent sign,
    // all of which would matter if they reached the SQL text. dept.name and deptName lead to the
    // same column, so one join t1 serves both.
    auto q = qualifierWithQualifierFormat("dept.name = 'x\"; --' and deptName like '50%*'");
    const SqlStatement s = selectStatement(*shop, item, q.get(), SqlDialect::PostgreSQL);
    EXPECT_EQ(s.text,
              "SELECT t0.\"id\", t0.\"name\", t0.\"code\", t0.\"price\", t0.\"added\", t0.\"in_stock\", t0.\"photo\", "
              "t0.\"dept_id\", t0.\"note\" FROM \"item\" t0 LEFT JOIN \"dept\" t1 ON t0.\"dept_id\" = t1.\"id\" "
              "WHERE (t1.\"name\" = $1) AND (t1.\"name\" LIKE $2 ESCAPE '\\') ORDER BY t0.\"id\"");
    ASSERT_EQ(s.parameters.size(), 2u);
    EXPECT_EQ(s.parameters[0].text, "x\"; --");
    // In the pattern the * becomes the SQL wildcard %, and the typed % is escaped to stay a plain
    // character: 50%* turns into 50\%%.
    EXPECT_EQ(s.parameters[1].text, "50\\%%");
    // A quote inside an identifier is doubled, so it can't end the name early.
    EXPECT_EQ(quoteIdentifier("we\"ird"), "\"we\"\"ird\"");
    // The text itself reads without error; the unknown attribute is noticed only when the
    // statement is built against the model.
    auto unknown = qualifierWithQualifierFormat("dept.colour = 'red'");
    EXPECT_THROW(selectStatement(*shop, item, unknown.get(), SqlDialect::SQLite), DbError);
}

TEST(QueryInfoTest, TheTextFormRoundTrips) {
    QueryDragInfo drag;
    drag.setEntity("Item", {"{name = id; }", "{name = name; }", "{name = \"odd key\"; }"});
    // setEntity gives each attribute an empty qualifier, so the two lists have the same length and
    // setQualifierAt(1, ...) belongs to the second attribute.
    EXPECT_EQ(drag.qualifiers(), (std::vector<std::string>{"", "", ""}));
    drag.setQualifierAt(1, "name = 'Bolt'");
    drag.setModelPath("/m/Shop.eomodeld");
    const std::string text = drag.dataStream();
    EXPECT_EQ(text, drag.dataStream()) << "printing is deterministic";
    // The pasteboard form is the text with one zero byte at its end.
    EXPECT_EQ(drag.pasteboardData(), text + std::string(1, '\0'));

    QueryInfo plain;
    // The plain kind reads a text that also carries a model path, and takes the entity, attributes
    // and qualifiers from it.
    plain.loadFromDataStream(text);
    EXPECT_EQ(plain.entity(), "Item");
    EXPECT_EQ(plain.attributes(), drag.attributes());
    EXPECT_EQ(plain.qualifiers(), drag.qualifiers());
    plain.loadFromDataStream("");
    EXPECT_EQ(plain.entity(), "Item") << "an empty text leaves the list";
    QueryDragInfo back;
    back.loadFromDataStream(text);
    EXPECT_EQ(back.modelPath(), "/m/Shop.eomodeld");
    // This is a valid list but not the dictionary expected here, so it is refused with
    // PropertyListError.
    EXPECT_THROW(plain.loadFromDataStream("(a, b)"), PropertyListError);
    EXPECT_EQ(parsePropertyList(printPropertyList(parsePropertyList(text))), parsePropertyList(text));
}

}  // namespace

}  // namespace vorn
