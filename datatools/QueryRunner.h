#pragma once
// Running one named query of a workbook into its destination range. The
// run's state (the destination store, the adaptor, context and channel of a
// raw SQL run, the result's columns and last row) lives in a runner made
// for the run; performQuery takes the store of the sheet it runs for.
//
// Values: numbers as numbers; text as string cells, never read as numbers,
// dates or formulas; dates as seconds since 1 January 2001 UTC with a date
// display format; booleans 1 and 0; NULL and binary data leave the cell as
// it was. Result columns are taken by position, so two columns of one name
// both arrive. Fetching stops once the range is full. Failures are told in
// alerts whose messages are shown as they stand.

#include "platform/db/Adaptor.h"
#include "platform/db/DbValue.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class Cells;
struct AQuery;

class QueryRunner {
public:
    explicit QueryRunner(Cells& store);
    ~QueryRunner();

    void performQuery(const std::string& name);
    void _performSimpleQuery(AQuery* query);
    void _performRawSQLQuery(AQuery* query);

    int _connectWithModel(const std::string& modelPath);
    void _beginSQLTransaction() {}
    void _execSQLString(const std::string& sql);
    // 1 the statement succeeded, 0 it failed, 2 no result is pending.
    int _getSQLResult();
    int _getNumSQLColumns();
    std::string _getNameOfSQLColumn(int i);
    // -1 a row was fetched, -2 no more rows (or the fetch failed).
    int _getNextSQLRow();
    const DbValue* _getValueInColumn(int i) const;
    void _endSQLTransaction();
    void _setQueryValue(const DbValue* value, std::uint32_t row, std::uint32_t column);

private:
    // The destination: false (with the alert) when it does not resolve.
    bool resolveDestination(AQuery* query);
    void labelResult(AQuery* query, std::uint32_t row, std::uint32_t maxCol);
    void redraw();

    Cells& store_;
    Cells* queryCells_ = nullptr;
    std::unique_ptr<Adaptor> dbAdaptor_;
    std::unique_ptr<AdaptorContext> dbContext_;
    std::unique_ptr<AdaptorChannel> dbChannel_;
    std::vector<ResultAttribute> resultAttributes_;
    std::vector<DbValue> resultRow_;
    bool resultPending_ = false;
    bool lastExecutionOK_ = false;
    // The destination of the run.
    std::uint32_t r1_ = 0, c1_ = 0, r2_ = 0, c2_ = 0;
    std::uint16_t sh_ = 0;
};

// Runs the query of that name of the store's workbook; nothing for a name
// the workbook does not have.
void performQuery(Cells& store, const std::string& name);

// The shared data sources of simple queries are dropped (for tests, and
// when models change on disk).
void forgetQueryDataSources();

// Installs the query records and the query command in the workbook (part
// of installDatatools, datatools/DataTools.h).
void installQueryTools();

}  // namespace vorn
