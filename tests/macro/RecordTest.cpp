/*
 * Tests the byte record in which a Script keeps its macros and globals: what it writes, what it
 * reads back, and which damaged records it refuses. Sound records come from the script's own
 * writer. The others are built by hand: programOf compiles a statement, stored puts statements and
 * labels into a macro, macroRecord encodes it and registryRecord wraps the macros up for
 * readScriptRecord. The hand-built layout has to follow the reader's field order, or the damage
 * cases would fail for the wrong reason.
 */
#include "MacroTestSupport.h"

#include "formula/FormulaCompiler.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "workbook/KeptRecords.h"

#include <functional>

namespace vorn {

namespace {

// One statement as it is to be written, right or wrong. The length is kept apart from the program
// so that a test can make the two disagree.
struct StoredStatement {
    int rpnLength = -1;
    // -1 stands for no jump; it is the one negative value the reader takes.
    int jump = -1;
    int kind = 0;
    int textOffset = 0;
    ByteBuffer program;
};

// A statement count that is the number of statements given.
constexpr int kAsMany = -1000000;

// The defaults describe a macro marked as compiled whose text is "?r := 1". Tests change the
// fields they want to damage.
struct StoredMacro {
    std::string name = "M";
    std::string text = "?r := 1";
    int compiled = 1;
    std::vector<StoredStatement> statements;
    // Normally kAsMany, which writes the true count. Any other number is written as it stands,
    // including negative ones such as -2, which is why the marker is so far from them.
    int statementCount = kAsMany;
    std::vector<std::pair<std::string, int>> labels;
};

using Labels = std::vector<std::pair<std::string, int>>;

StoredMacro stored(std::vector<StoredStatement> statements = {}, Labels labels = {}, int count = kAsMany,
                   std::string name = "M") {
    StoredMacro m;
    m.name = std::move(name);
    m.statements = std::move(statements);
    m.labels = std::move(labels);
    m.statementCount = count;
    return m;
}

// Compiles one statement. fillTree reports the size through length, and the bytes are copied out
// because the block is local to this function.
ByteBuffer programOf(const char* text, Cells* cells) {
    int length = 0;
    ProgramBlock block = fillTree(text, nullptr, nullptr, length, 1, 0, cells);
    return ByteBuffer(block.get(), block.get() + length);
}

// Writes the fields in the order the reader expects: name, text, compiled flag, two integers left
// at 0, the statements behind their count, then the labels behind theirs.
ByteBuffer macroRecord(const StoredMacro& m) {
    TypedArchiver out;
    out.encodeString(m.name);
    out.encodeString(m.text);
    out.encodeInt(m.compiled);
    out.encodeInt(0);
    out.encodeInt(0);
    out.encodeInt(m.statementCount != kAsMany ? m.statementCount : static_cast<int>(m.statements.size()));
    for (const StoredStatement& s : m.statements) {
        out.encodeInt(s.rpnLength);
        out.encodeInt(s.jump);
        out.encodeInt(s.kind);
        out.encodeInt(s.textOffset);
        // Depends on the stated length, not on the program's size: a length of -5 writes no data,
        // and one that is 8 too large is followed by the shorter program.
        if (s.rpnLength > 0) out.encodeData(s.program);
    }
    out.encodeInt(static_cast<int>(m.labels.size()));
    for (const auto& [name, index] : m.labels) {
        out.encodeString(name);
        out.encodeInt(index);
    }
    return out.takeData();
}

// The macro count comes first, then one part tagged 5 per macro, and last a part tagged 10 for the
// globals, here with a count of 0.
ByteBuffer registryRecord(const std::vector<ByteBuffer>& macros) {
    TypedArchiver variables;
    variables.encodeInt(0);
    TypedArchiver out;
    out.encodeInt(static_cast<int>(macros.size()));
    for (const ByteBuffer& m : macros) out.encodeTaggedPart(5, m);
    out.encodeTaggedPart(10, variables.takeData());
    return out.takeData();
}

using RecordTest = MacroFixture;

TEST_F(RecordTest, AnEmptyRegistryWritesTheEmptyRecord) {
    EXPECT_EQ(script.writeScriptRecord(&sheet.cells), emptyScriptRecord());
}

TEST_F(RecordTest, TheRecordRoundTripsByteForByte) {
    // Brings a condition, a block, a string, a label and a return into the record. The label
    // stands before return, the last of five statements, hence index 4 below.
    add("Run", "?r := 1\nif ?r\nbegin\n?s := \"text\"\nend\n:done\nreturn");
    add("Never", "% never run\n?x := 2", 1);
    add("Café", "?u := \"é\"");
    // Running a macro compiles it. "Never" is not run, so the record holds both compiled and
    // uncompiled macros.
    ASSERT_TRUE(run("Run"));
    ASSERT_TRUE(run("Café"));
    for (int i = 0; i < 70; ++i) {
        StackValue v;
        v.init();
        v.setNumber(i);
        script.setVar(("?g" + std::to_string(i)).c_str(), &v);
    }
    const ByteBuffer written = script.writeScriptRecord(&sheet.cells);

    Script loaded;
    loaded.readScriptRecord(written);
    // Writing what was just read must give the same bytes, so nothing may be lost or reordered on
    // the way in.
    EXPECT_EQ(loaded.writeScriptRecord(&sheet.cells), written);
    ASSERT_EQ(loaded.scriptCount(), 3);
    // The macro was added as "Never"; names are found without regard to case.
    const AScript* never = loaded.find("never");
    ASSERT_NE(never, nullptr);
    EXPECT_FALSE(never->compiled());
    EXPECT_EQ(never->autoExecute, 1);
    const AScript* ran = loaded.find("Run");
    ASSERT_NE(ran, nullptr);
    EXPECT_TRUE(ran->compiled());
    EXPECT_EQ(ran->statementCount(), 5);
    EXPECT_EQ(ran->findLabel("done"), 4);

    // Globals and macros come back whole, and the loaded macros run.
    loaded.cells = &sheet.cells;
    EXPECT_EQ(loaded.getVar("?g69")->number, 69);
    EXPECT_STREQ(loaded.getVar("?s")->string, "text");
    ScriptError e;
    // This macro was stored uncompiled, so running it shows that its text came back fit to
    // compile.
    EXPECT_TRUE(loaded.run("Never", e));
    EXPECT_EQ(loaded.getVar("?x")->number, 2);
}

TEST_F(RecordTest, DamagedRecordsAreRefusedWhole) {
    const ByteBuffer good = programOf("?r := 1", &sheet.cells);
    const int length = static_cast<int>(good.size());
    // Without arguments this is a sound statement; each argument replaces one field, so a case
    // differs from the sound record in that field alone.
    auto statement = [&](int jump = -1, int kind = 0, int offset = 0) {
        return StoredStatement{length, jump, kind, offset, good};
    };
    struct Case {
        const char* what;
        std::function<ByteBuffer()> record;
    };
    // The sound record comes first as a control: it shows that the builders produce something
    // readable, so the refusals come from the damage. With one statement, jump 3 and label 2 are
    // out of range, and offset 500 lies far beyond the seven characters of the text.
    const std::vector<Case> cases = {
        {"a sound record", [&] { return registryRecord({macroRecord(stored({statement()}))}); }},
        {"statements past the bytes",
         [&] { return registryRecord({macroRecord(stored({statement()}, {}, 100000))}); }},
        {"a negative count", [&] { return registryRecord({macroRecord(stored({}, {}, -2))}); }},
        {"a negative length", [&] { return registryRecord({macroRecord(stored({{-5, -1, 1, 0, {}}}))}); }},
        {"a length past its data",
         [&] { return registryRecord({macroRecord(stored({{length + 8, -1, 0, 0, good}}))}); }},
        {"a jump past the end", [&] { return registryRecord({macroRecord(stored({statement(3)}))}); }},
        {"a jump below -1", [&] { return registryRecord({macroRecord(stored({statement(-2)}))}); }},
        {"a compiler state", [&] { return registryRecord({macroRecord(stored({statement(-1, 6)}))}); }},
        {"an unknown kind", [&] { return registryRecord({macroRecord(stored({statement(-1, 9)}))}); }},
        {"an offset past the text",
         [&] { return registryRecord({macroRecord(stored({statement(-1, 0, 500)}))}); }},
        {"a label past the end",
         [&] { return registryRecord({macroRecord(stored({statement()}, {{"x", 2}}))}); }},
        {"a negative label",
         [&] { return registryRecord({macroRecord(stored({statement()}, {{"x", -1}}))}); }},
        {"two labels of one name",
         [&] { return registryRecord({macroRecord(stored({}, {{"x", 0}, {"X", 0}}))}); }},
        {"a program that fails validation",
         [&] {
             // Works on a copy and keeps the length, so the sizes still agree and the content of
             // the program is what gets it refused.
             ByteBuffer bad = good;
             bad[0] = 0xff;
             bad[1] = 0x7f;
             return registryRecord({macroRecord(stored({{length, -1, 0, 0, bad}}))});
         }},
        {"two labels of one name apart",
         [&] { return registryRecord({macroRecord(stored({}, {{"x", 0}, {"b", 0}, {"a", 0}, {"X", 0}}))}); }},
        {"two macros of one name apart", [&] {
             // "m" and "M" are the same name but are not neighbours in the record, so comparing
             // each macro with the one before it as stored would miss them.
             return registryRecord({macroRecord(stored({}, {}, kAsMany, "m")), macroRecord(stored({}, {}, kAsMany, "b")),
                                    macroRecord(stored({}, {}, kAsMany, "a")), macroRecord(stored({}, {}, kAsMany, "M"))});
         }},
        {"two macros of one name", [&] { return registryRecord({macroRecord(stored()), macroRecord(stored({}, {}, kAsMany, "m"))}); }},
        {"macros past the bytes",
         [&] {
             // Starts from a record without macros and lays an encoded 1000 over the count at its
             // front, so a thousand macros are announced and none follow.
             ByteBuffer record = registryRecord({});
             TypedArchiver count;
             count.encodeInt(1000);
             const ByteBuffer head = count.takeData();
             std::copy(head.begin(), head.end(), record.begin());
             return record;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script loaded;
        // The control case is recognised by its text, which must stay the same here and in the
        // table.
        if (std::string(c.what) == "a sound record") {
            EXPECT_NO_THROW(loaded.readScriptRecord(c.record()));
            EXPECT_EQ(loaded.scriptCount(), 1);
            continue;
        }
        EXPECT_THROW(loaded.readScriptRecord(c.record()), ArchiveError);
        // Refusal is all or nothing: sound macros read before the damage, as in the duplicate-name
        // cases, are not kept either.
        EXPECT_EQ(loaded.scriptCount(), 0);
    }
}

TEST_F(RecordTest, MacrosAndLabelsStoredOutOfOrderReadInNameOrder) {
    Script loaded;
    // The labels point to 0 in a macro with no statements, so an index equal to the statement
    // count is accepted.
    loaded.readScriptRecord(registryRecord({macroRecord(stored({}, {{"c", 0}, {"A", 0}, {"b", 0}}, kAsMany, "z")),
                                            macroRecord(stored({}, {}, kAsMany, "Y")),
                                            macroRecord(stored({}, {}, kAsMany, "x"))}));
    ASSERT_EQ(loaded.scriptCount(), 3);
    // Order ignores case: by plain character codes "Y" would come before "x".
    EXPECT_EQ(loaded.nameOf(0), "x");
    EXPECT_EQ(loaded.nameOf(1), "Y");
    EXPECT_EQ(loaded.nameOf(2), "z");
    AScript* z = loaded.find("Z");
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->labelCount(), 3);
    EXPECT_EQ(z->labelName(0), "A");
    EXPECT_EQ(z->labelName(2), "c");
    EXPECT_EQ(z->findLabel("B"), 0);
}

TEST_F(RecordTest, StoredStatementsThatAreNotTheTextsAreCompiledAgain) {
    // The text shows one thing; the stored program does another.
    StoredMacro m = stored();
    const ByteBuffer hidden = programOf("?r := 2", &sheet.cells);
    // The length and program agree and the program is valid, so the record is accepted on reading;
    // the mismatch with the text matters when the macro is run.
    m.statements = {{static_cast<int>(hidden.size()), -1, 0, 0, hidden}};
    script.readScriptRecord(registryRecord({macroRecord(m)}));
    ASSERT_TRUE(run("M")) << error.code;
    // 1 is what the text says; the stored program would have given 2.
    EXPECT_EQ(global("?r"), 1);

    // Statements that are the text's own stay as they were stored.
    Script again;
    // The run above compiled M from its text, so this record holds statements that do match.
    again.readScriptRecord(script.writeScriptRecord(&sheet.cells));
    again.cells = &sheet.cells;
    const ByteBuffer before = again.writeScriptRecord(&sheet.cells);
    ScriptError e;
    ASSERT_TRUE(again.run("M", e));
    // ?r was already stored as 1, so running M again changes no global, and equal bytes mean that
    // the statements were kept as well.
    EXPECT_EQ(again.writeScriptRecord(&sheet.cells), before);
}

}  // namespace

}  // namespace vorn
