// The Excel reader over the generated files of tests/fixtures/excel (see
// tools/excel-fixtures) and hand-made records: versions, sheet names, shared
// strings across CONTINUE records, and refusal of every damaged file.
#include "document/CompoundFile.h"
#include "document/WorkbookExcelStuff.h"
#include "platform/foundation/Log.h"
#include "tests/common/ScratchFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorn {

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/excel";

ByteBuffer fixture(const std::string& name) { return readWholeFile((kFixtures / name).string()); }

// Takes a container file or a bare stream of records alike. A refusal comes out as an ExcelError,
// which the tests below expect or catch.
ExcelWorkbookSummary walk(ByteBuffer bytes) {
    ExcelArchiver archiver;
    archiver.openExcelData(std::move(bytes));
    return initAndLoadExcel(archiver);
}

// A BIFF record: id, length, data.
ByteBuffer record(std::uint16_t id, const ByteBuffer& data) {
    // Id and length go low byte first: id 0x0809 with 8 data bytes starts 09 08 08 00. The length
    // has two bytes, so the data must stay under 65536.
    ByteBuffer out{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                   static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

ByteBuffer joined(std::initializer_list<ByteBuffer> parts) {
    ByteBuffer out;
    for (const ByteBuffer& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The first two data bytes are the version word 0x0600, which is reported as version 97.
const ByteBuffer kGlobalsBOF = record(0x0809, {0x00, 0x06, 0x05, 0x00, 0, 0, 0, 0});
const ByteBuffer kEOF = record(0x000A, {});

// Lines of the platform log while it lives.
class LogLines {
public:
    // setLogSink hands back the sink it replaces. lines is declared before previous_, so it exists
    // before the sink that fills it is set. The sink holds this, so the object must stay where it
    // is.
    LogLines() : previous_(setLogSink([this](const std::string& line) { lines.push_back(line); })) {}
    // Takes the sink away before lines is destroyed. Nested objects must end in the reverse order
    // of their making, as block scopes do.
    ~LogLines() { setLogSink(previous_); }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

}  // namespace

TEST(ExcelReaderTest, GeneratedFilesGiveTheirVersionSheetsAndStrings) {
    struct Case {
        const char* file;
        std::uint32_t version;
        std::vector<std::string> sheets;
        std::size_t strings;
    };
    const Case cases[] = {
        // Version 2 holds one sheet and no BOUNDSHEET; its walk ends at the
        // second record.
        {"biff2.xls", 2, {}, 0},
        {"biff5.xls", 5, {"Numbers", "Données"}, 0},
        {"biff8.xls", 97, {"Numbers", "Données"}, 9},
        {"biff8-many.xls", 97, {"Viele"}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogLines log;
        const ExcelWorkbookSummary summary = walk(fixture(c.file));
        EXPECT_EQ(summary.fileType, c.version);
        EXPECT_EQ(summary.sheetNames, c.sheets);
        EXPECT_EQ(summary.sharedStrings.size(), c.strings);
        if (c.version >= 5) {
            EXPECT_EQ(log.lines.front(), "Book Mode");
        }
    }
    LogLines log;
    const ExcelWorkbookSummary biff8 = walk(fixture("biff8.xls"));
    EXPECT_EQ(biff8.sharedStrings,
              (std::vector<std::string>{"Item", "Amount", "Apples", "Pears", "Total", "Café", "naïve", "Привет",
                                        "日本語"}));
    // 400 strings in an SST and a CONTINUE record, in the main sector chain.
    const ExcelWorkbookSummary many = walk(fixture("biff8-many.xls"));
    EXPECT_EQ(many.sharedStrings.front(), "Zeile 0 – ü");
    // The last string lies beyond the record break, so it shows that reading stayed in step across
    // it.
    EXPECT_EQ(many.sharedStrings.back(), "Zeile 399 – ü");
}

TEST(ExcelReaderTest, TheMessageNamesVersionSheetsAndStringCount) {
    LogLines log;
    EXPECT_EQ(excelConversionMessage("/d/b.xls", walk(fixture("biff8.xls"))),
              "/d/b.xls is an Excel workbook, version 97, with the sheets \"Numbers\" and \"Données\" and 9 unique "
              "shared strings. No cells are imported: nothing is opened.");
    EXPECT_EQ(excelConversionMessage("b.xls", walk(fixture("biff2.xls"))),
              "b.xls is an Excel workbook, version 2, with no sheet names and 0 unique shared strings. No cells are "
              "imported: nothing is opened.");
}

TEST(ExcelReaderTest, VersionCodesFromTheBOF) {
    struct Case {
        ByteBuffer header;
        std::uint32_t code;
    };
    // The second byte tells the old versions apart: 00, 02 and 04 give 2, 3 and 4. With 08 the
    // version word after the length decides, 0x0600 giving 97 and 0x0500 giving 5. A header
    // without that word, one of two bytes and one with another id give 0.
    const Case cases[] = {
        {{0x09, 0x00, 0x04, 0x00}, 2},  {{0x09, 0x02, 0x06, 0x00}, 3},
        {{0x09, 0x04, 0x06, 0x00}, 4},  {{0x09, 0x08, 0x08, 0x00, 0x00, 0x06}, 97},
        {{0x09, 0x08, 0x08, 0x00, 0x00, 0x05}, 5}, {{0x09, 0x08, 0x08, 0x00}, 0},
        {{0x0A, 0x00, 0x00, 0x00}, 0},  {{0x09, 0x00}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(checkExcelVersion(c.header.data(), c.header.size()), c.code);

    // A stream whose BOF sits at 512 is found there; one too short to reach
    // past 522 bytes is not searched.
    ByteBuffer shifted(512, 0);
    // 12 bytes of BOF, 4 of end record and 16 of padding make the stream 512 + 32 = 544 bytes
    // long, past the limit.
    const ByteBuffer book = joined({kGlobalsBOF, kEOF, ByteBuffer(16, 0)});
    shifted.insert(shifted.end(), book.begin(), book.end());
    EXPECT_EQ(walk(shifted).fileType, 97u);
    // Leaves 8 bytes of the BOF at 512, which are not looked at, so the walk finds no version and
    // throws.
    shifted.resize(520);
    EXPECT_THROW(walk(shifted), ExcelError);
}

TEST(ExcelReaderTest, StringsContinuedInAnotherRecordChangeWidthThere) {
    // "abcd" of 1-byte characters whose last two continue as 2-byte ones,
    // then "é" starting a CONTINUE record of its own.
    const ByteBuffer sst = record(0x00FC, {2, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0x00, 'a', 'b'});
    // A CONTINUE record that cuts a string's characters begins with a new flag byte; 1 switches
    // the rest to 2-byte characters.
    const ByteBuffer more = record(0x003C, {0x01, 'c', 0, 'd', 0});
    // Between two strings there is no extra flag byte: the record begins straight with the next
    // string's length, 1.
    const ByteBuffer last = record(0x003C, {1, 0, 0x00, 0xE9});
    LogLines log;
    const ExcelWorkbookSummary summary = walk(joined({kGlobalsBOF, sst, more, last, kEOF}));
    EXPECT_EQ(summary.sharedStrings, (std::vector<std::string>{"abcd", "é"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Book Mode", "Read: 2 shared strings"}));

    // Formatting runs and an extension block are skipped, also across records.
    const ByteBuffer rich = record(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x0C, 1, 0, 2, 0, 0, 0, 'x', 1, 2});
    const ByteBuffer tail = record(0x003C, {3, 4, 9, 9});
    EXPECT_EQ(walk(joined({kGlobalsBOF, rich, tail, kEOF})).sharedStrings, std::vector<std::string>{"x"});
}

TEST(ExcelReaderTest, PaletteAndCodePage) {
    LogLines log;
    // A count of 2 and 4 bytes for each colour, 10 bytes together.
    const ByteBuffer palette = record(0x0092, {2, 0, 255, 0, 0, 0, 0, 128, 255, 3});
    EXPECT_EQ(walk(joined({kGlobalsBOF, palette, kEOF})).palette.size(), 2u);
    // A version 5 name in the Windows code page: 0x80 is the euro sign there,
    // and the byte itself in Latin-1.
    const ByteBuffer biff5BOF = record(0x0809, {0x00, 0x05, 0x05, 0x00, 0, 0, 0, 0});
    // Six bytes come before the name's length 2, and the name follows in single bytes.
    const ByteBuffer sheet = record(0x0085, {0, 0, 0, 0, 0, 0, 2, 0x80, 0xE9});
    // E4 04 is 0x04E4, code page 1252. The record stands before the sheet name it applies to.
    EXPECT_EQ(walk(joined({biff5BOF, record(0x0042, {0xE4, 0x04}), sheet, kEOF})).sheetNames,
              std::vector<std::string>{"€é"});
    EXPECT_EQ(walk(joined({biff5BOF, sheet, kEOF})).sheetNames, std::vector<std::string>{"\u0080é"});
}

TEST(ExcelReaderTest, DamagedRecordsAreRefusedWithTheirReason) {
    LogLines log;
    struct Case {
        const char* what;
        ByteBuffer stream;
        const char* says;
    };
    // Among the damages, a header states 16 bytes where 1 follows, 3 colours need 12 bytes where 4
    // are present, and a 2-byte character has just its low byte at the end of a record.
    const Case cases[] = {
        {"a record past the stream", joined({kGlobalsBOF, ByteBuffer{0x0A, 0x00, 0x10, 0x00, 1}}), "states 16 bytes"},
        {"a header cut short", joined({kGlobalsBOF, ByteBuffer{0x0A, 0x00}}), "inside a record header"},
        {"no end record", kGlobalsBOF, "ends before the end record"},
        {"a palette count of -1", joined({kGlobalsBOF, record(0x0092, {0xFF, 0xFF, 1, 2, 3, 4}), kEOF}),
         "PALETTE record"},
        {"a palette longer than its record", joined({kGlobalsBOF, record(0x0092, {3, 0, 1, 2, 3, 4}), kEOF}),
         "a count of 3 colours"},
        {"an SST count of 2^32-1",
         joined({kGlobalsBOF, record(0x00FC, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 'a'}), kEOF}),
         "a count of 4294967295 strings"},
        {"a string longer than the table",
         joined({kGlobalsBOF, record(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 'a'}), kEOF}), "9 characters"},
        {"runs past the table",
         joined({kGlobalsBOF, record(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x08, 9, 0, 'a'}), kEOF}),
         "formatting"},
        {"a character split between records",
         joined({kGlobalsBOF, record(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 'a', 0, 'b'}),
                 record(0x003C, {1, 'c', 0}), kEOF}),
         "split between two records"},
        {"a sheet name longer than its record",
         joined({kGlobalsBOF, record(0x0085, {0, 0, 0, 0, 0, 0, 9, 0, 'a'}), kEOF}), "a name of 9 characters"},
        {"a BOF too short for its type", joined({kGlobalsBOF, record(0x0809, {0, 6}), kEOF, kEOF}), "too few"},
        {"no BOF at all", record(0x0085, {}), "no BOF record"},
    };
    for (const Case& c : cases) {
        try {
            walk(c.stream);
            ADD_FAILURE() << c.what << " was read";
        } catch (const ExcelError& error) {
            // Looks for a part of the message, enough to show that the stream was refused for the
            // damage meant and not for another reason.
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.what << ": " << error.what();
        }
    }
    // A 0x002F record marks a protected workbook and has its own exception type, so a caller can
    // tell it from damage.
    EXPECT_THROW(walk(joined({kGlobalsBOF, record(0x002F, {1, 0}), kEOF})), ExcelPasswordProtected);
}

TEST(ExcelReaderTest, DamagedFilesAreRefusedAndCutFilesNeverCrash) {
    LogLines log;
    EXPECT_THROW(walk(fixture("damaged/filepass.xls")), ExcelPasswordProtected);
    // A file added to the folder is tested without a change here. filepass.xls lies in it too, so
    // ExcelPasswordProtected has to derive from ExcelError.
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures / "damaged")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_THROW(walk(readWholeFile(entry.path().string())), ExcelError);
    }
    // Every cut either is refused or reads as a shorter file; none crashes.
    for (const char* name : {"biff2.xls", "biff5.xls", "biff8.xls", "biff8-many.xls"}) {
        const ByteBuffer whole = fixture(name);
        // 97 has no factor in common with 512, so the cuts fall at changing places within a
        // sector.
        for (std::size_t cut = 97; cut < whole.size(); cut += 97) {
            try {
                walk(ByteBuffer(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
            } catch (const ExcelError&) {
            }
        }
    }
}

TEST(ExcelReaderTest, TheContainerGivesItsNamedStream) {
    const ByteBuffer file = fixture("biff5.xls");
    std::string found;
    // The names are alternatives, and found receives the one that matched.
    const ByteBuffer stream = readCompoundFileStream(file, {"Workbook", "book"}, &found);
    EXPECT_EQ(found, "book");
    EXPECT_EQ(checkExcelVersion(stream.data(), stream.size()), 5u);
    EXPECT_THROW(readCompoundFileStream(file, {"Missing"}), CompoundFileError);
    // The same exception type covers a missing stream and a file that is no container.
    EXPECT_THROW(readCompoundFileStream(fixture("biff2.xls"), {"Workbook"}), CompoundFileError);
}

TEST(ExcelReaderTest, AFileThatCannotBeReadIsNamed) {
    try {
        initAndLoadExcel("/no/such/file.xls");
        ADD_FAILURE();
    } catch (const ExcelError& error) {
        EXPECT_STREQ(error.what(), "Unable to Open /no/such/file.xls");
    }
}

}  // namespace vorn
