// A raw SQL query fetching 100,000 rows of 5 columns (numbers and text) from
// a SQLite file into a range of an empty sheet. The range must hold every
// row, its last cells intact.

#include "datatools/AQuery.h"
#include "datatools/DataTools.h"
#include "datatools/QueryRunner.h"
#include "datatools/WorkbookQuerys.h"
#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "platform/foundation/PropertyListWriter.h"
#include "workbook/WorkbookMgr.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vorn {

namespace {

// Times performQuery as it fills A1:E100000 of a new workbook from a SQLite table. The database
// and the model file that names it are built once; each iteration then makes a workbook, registers
// the query as "All" and runs it by that name. Set-up, check and teardown run with the clock
// stopped. kRows sets the rows inserted, the range and the cells checked, so they change together.
constexpr int kRows = 100000;

struct Warehouse {
    // The process id keeps the folders of two simultaneous runs apart.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()) + "-query");
    std::string model;
    Warehouse() {
        std::filesystem::create_directories(folder);
        const std::string db = (folder / "stock.db").string();
        sqlite3* conn = nullptr;
        sqlite3_open(db.c_str(), &conn);
        // The open transaction makes all the inserts one commit; otherwise SQLite would commit
        // each row by itself.
        sqlite3_exec(conn, "CREATE TABLE stock (id INTEGER, name TEXT, price REAL, bin TEXT, qty INTEGER); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(conn, "INSERT INTO stock VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const std::string name = "part " + std::to_string(i);
            const std::string bin = "B" + std::to_string(i % 97);
            sqlite3_bind_int(insert, 1, i);
            // SQLITE_TRANSIENT has SQLite copy the text, as name ends with this pass of the loop.
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, i * 0.5);
            sqlite3_bind_text(insert, 4, bin.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 5, i % 10);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        // Finalized before the close, since sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(insert);
        sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(conn);
        model = (folder / "Stock.eomodel").string();
        PropertyListValue::Dictionary connection{{"databasePath", "stock.db"}};
        PropertyListValue::Dictionary whole{{"adaptorName", "SQLite"},
                                            {"connectionDictionary", PropertyListValue(connection)}};
        // The temporary stream closes at the end of this statement, so the model is on disk before
        // its path is used.
        std::ofstream(model) << printPropertyList(PropertyListValue(whole));
    }
    ~Warehouse() { std::filesystem::remove_all(folder); }
};

void BM_RawQueryOfAHundredThousandRows(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count.
    static Warehouse warehouse;
    installDatatools();
    for (auto _ : state) {
        state.PauseTiming();
        auto book = WorkbookMgr::initNew("Stock");
        AQuery q;
        q.init();
        q.theSheet = book->theSheet();
        q.setName("All");
        q.type = AQuery::kRawSQLQuery;
        q.setModelPath(warehouse.model);
        q.setRange("A1:E" + std::to_string(kRows));
        q.setSQL("SELECT id, name, price, bin, qty FROM stock");
        addQuery(book->document(), &q);
        q.free();
        Cells& cells = book->theSheet()->cells;
        state.ResumeTiming();
        performQuery(cells, "All");
        state.PauseTiming();
        // Rows and columns count from 0: this is B100000, which must read "part 99999", and
        // C100000 must hold 49999.5, exact in binary and so fit for a plain comparison.
        ACell* last = cells.findCell(makeAddress(kRows - 1, 1));
        const char* name = last ? last->getValueString() : nullptr;
        if (!name || std::strcmp(name, ("part " + std::to_string(kRows - 1)).c_str()) != 0 ||
            cells.getCellNumber(makeAddress(kRows - 1, 2)) != (kRows - 1) * 0.5) {
            state.SkipWithError("the range does not hold the last row");
            break;
        }
        // Released here, while the clock is stopped, and not at the end of the loop body.
        book.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_RawQueryOfAHundredThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace vorn
