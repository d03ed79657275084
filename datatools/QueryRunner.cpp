/*
 * Runs a named workbook query and writes its result into the cells of the query's destination
 * range. Both kinds of query first resolve the destination into the runner's members, which bound
 * the later writes. A simple query fetches objects through a cached data source and follows key
 * paths in the model; a raw SQL query opens a channel, executes its text and reads rows by column
 * position. Both send values through _setQueryValue, then label the filled area and redraw. The
 * raw SQL steps share the channel, pending flag, column list and last row, so they must run in the
 * order _performRawSQLQuery calls them.
 */
#include "datatools/QueryRunner.h"

#include "datatools/AQuery.h"
#include "datatools/QueryInfo.h"
#include "datatools/QueryUtilities.h"
#include "datatools/WorkbookQuerys.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "platform/db/DatabaseDataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/ModelGroup.h"
#include "workbook/QueryCommand.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookMgr.h"

#include <algorithm>
#include <map>

namespace vorn {

namespace {

// Data sources shared by every simple query that names the same entity of
// the same model file.
std::map<std::pair<std::string, std::string>, std::shared_ptr<DatabaseDataSource>>& dataSourceCache() {
    // Built on first use and kept between runs and runners until forgetQueryDataSources empties
    // it.
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<DatabaseDataSource>> cache;
    return cache;
}

// Only a DbError carries a name of its own; other exceptions are shown as "Exception" with their
// what() text as the reason.
std::string exceptionName(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->name();
    return "Exception";
}
std::string exceptionReason(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->reason();
    return e.what();
}

// A missing key and a value that is no string both read as empty; nothing is raised.
std::string entryOf(const PropertyListValue::Dictionary& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end()) return {};
    const std::string* s = it->second.asString();
    return s ? *s : std::string();
}

// The value a key path reaches from the object, through the model's
// relationships only; a to-many step takes its first object. Null when a
// step leads nowhere.
std::optional<DbValue> valueAlongKeyPath(const FetchedObject& from, const Model& model, const std::string& path,
                                         int depth = 0) {
    // The depth counts derived attributes nested in one another, not the steps of a path. A
    // definition that leads back to itself thus ends with no value instead of recursing without
    // end.
    if (depth > 32) return std::nullopt;
    // The holder keeps alive the objects reached, since each related list ends with its loop pass.
    // push_back may move the elements, so the pointer is taken again after each one.
    std::vector<FetchedObject> holder{from};
    const FetchedObject* at = &holder.back();
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        // For "dept.boss.name" the steps dept and boss are followed as relationships, and name,
        // having no dot after it, is read as an attribute.
        const std::string step = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos) {
            const ModelAttribute* a = at->entity().attributeNamed(step);
            if (!a) return std::nullopt;
            // The definition is resolved from the object reached so far, not from the one the path
            // started at.
            if (a->isDerived()) return valueAlongKeyPath(*at, model, a->definition, depth + 1);
            return *at->attributeValue(step);
        }
        if (!at->entity().relationshipNamed(step)) return std::nullopt;
        std::vector<FetchedObject> related = at->relatedObjects(step);
        if (related.empty()) return std::nullopt;
        holder.push_back(std::move(related.front()));
        at = &holder.back();
        start = dot + 1;
    }
}

}  // namespace

QueryRunner::QueryRunner(Cells& store) : store_(store) {}
QueryRunner::~QueryRunner() = default;

void performQuery(Cells& store, const std::string& name) { QueryRunner(store).performQuery(name); }

void forgetQueryDataSources() { dataSourceCache().clear(); }

void QueryRunner::performQuery(const std::string& name) {
    WorkbookMgr* book = store_.workbook();
    // A store without a workbook is treated like an unknown name: nothing runs and no alert is
    // shown.
    AQuery* query = book ? findQuery(book->document(), name) : nullptr;
    if (!query) return;
    if (query->type == AQuery::kSimpleQuery)
        _performSimpleQuery(query);
    else if (query->type == AQuery::kRawSQLQuery)
        _performRawSQLQuery(query);
    else
        workbookAlert("Warning", "Old-style query '" + query->name + "' not currently supported", "");
}

// The range may lie on another sheet than the one the query runs for: the key from getRange picks
// the cells that are written, while store_ serves for the workbook, the lookup and the redraw.
bool QueryRunner::resolveDestination(AQuery* query) {
    CellAddress ul, lr;
    std::uint16_t key = 0;
    query->getRange(ul, lr, key, &store_);
    WorkbookMgr* book = store_.workbook();
    // An address that is none, a key of 0, a store without a workbook or a key without cells all
    // lead to the same alert, before any member is set.
    Cells* cells = (ul.isNone() || lr.isNone() || key == 0 || !book) ? nullptr : book->getCellsForKey(key);
    if (!cells) {
        workbookAlert("Query error", "Bad range specified", "");
        return false;
    }
    queryCells_ = cells;
    sh_ = key;
    r1_ = rowOfAddress(ul);
    c1_ = colOfAddress(ul);
    r2_ = rowOfAddress(lr);
    c2_ = colOfAddress(lr);
    return true;
}

void QueryRunner::labelResult(AQuery* query, std::uint32_t row, std::uint32_t maxCol) {
    if (query->label.empty()) return;
    // The row passed in is the next one to write, so the last filled row is one less. Starting at
    // row 4, a title and three rows leave row at 8 and the label ends at 7. With nothing written
    // the label still covers the first row.
    const std::uint32_t lastRow = row == r1_ ? r1_ : row - 1;
    if (WorkbookMgr* book = store_.workbook())
        book->addLabel(query->label, makeAddress(r1_, c1_), makeAddress(lastRow, maxCol), sh_, 0);
}

void QueryRunner::redraw() {
    if (CellsInterface* bridge = store_.bridge()) bridge->redrawAll();
}

// One try block spans the whole run, so an unreadable attribute list, a model that fails to load,
// a bad qualifier and a failed fetch all end in the same alert.
void QueryRunner::_performSimpleQuery(AQuery* query) {
    QueryInfo info;
    try {
        if (!resolveDestination(query)) return;
        info.loadFromDataStream(query->attributes);
        std::shared_ptr<const Model> model = QueryUtilities::loadModel(query->modelPath, false, "");
        if (!model) throw DbError(kModelError, "Could not load model file\n" + query->modelPath);
        // The key uses the path of the loaded model, not the query's text. The reference is to the
        // map's own slot, so filling it below stores the source for later runs; if construction
        // throws, the slot stays null and the next run tries again.
        auto& source = dataSourceCache()[{ModelGroup::keyForPath(model->path()), info.entity()}];
        if (!source) source = std::make_shared<DatabaseDataSource>(model, info.entity());
        // The specification belongs to the shared source, so qualifier, depth, distinct flag and
        // limit are set again for each run; otherwise the values of another query would remain.
        FetchSpecification& fetch = source->fetchSpecification();
        fetch.qualifier = qualifierWithQualifierFormat(query->qualifier);
        fetch.isDeep = true;
        fetch.usesDistinct = false;
        const std::uint32_t titleRows = query->includeColumns ? 1 : 0;
        // Rows left for objects: range rows 3 to 10 with a title give 10 - 3 - 1 + 1 = 7. The
        // comparison comes first because the unsigned subtraction would wrap when the title alone
        // fills the range.
        const std::uint64_t room = r2_ >= r1_ + titleRows ? std::uint64_t(r2_) - r1_ - titleRows + 1 : 0;
        // One object is needed to know that the fetch found any.
        fetch.fetchLimit = static_cast<std::size_t>(std::max<std::uint64_t>(room, 1));
        const std::vector<FetchedObject> objects = source->fetchObjects();
        // When nothing was fetched, no title, value or label is written and the cells keep what
        // they had.
        if (!objects.empty()) {
            const std::vector<PropertyListValue::Dictionary> columns =
                QueryUtilities::convertAttributeDescriptionsToDictionaries(info.attributes());
            std::uint32_t row = r1_, maxCol = c1_;
            // Columns beyond the range are dropped: five columns for sheet columns 2 to 4 give a
            // width of 3.
            const std::size_t width = std::min<std::uint64_t>(columns.size(), std::uint64_t(c2_) - c1_ + 1);
            if (query->includeColumns) {
                for (std::size_t i = 0; i < width; ++i) {
                    const auto col = static_cast<std::uint32_t>(c1_ + i);
                    maxCol = std::max(maxCol, col);
                    const DbValue title = DbValue::ofText(entryOf(columns[i], "name"));
                    _setQueryValue(&title, row, col);
                }
                ++row;
            }
            for (const FetchedObject& object : objects) {
                // Needed when the title took the only row: the limit is still one, so an object
                // arrives that has no row to go to.
                if (row > r2_) break;
                for (std::size_t i = 0; i < width; ++i) {
                    const auto col = static_cast<std::uint32_t>(c1_ + i);
                    maxCol = std::max(maxCol, col);
                    const std::string key = entryOf(columns[i], "name");
                    // Keys resolve against the model: an attribute of the
                    // entity, else the description's own key path.
                    std::optional<DbValue> value;
                    if (object.entity().attributeNamed(key))
                        value = valueAlongKeyPath(object, source->model(), key);
                    // A null value also falls back to the definition, not only a name the entity
                    // lacks.
                    if ((!value || value->isNull()) && !entryOf(columns[i], "definition").empty())
                        value = valueAlongKeyPath(object, source->model(), entryOf(columns[i], "definition"));
                    // A path that led nowhere passes null, which leaves the cell alone but still
                    // uses up its column.
                    _setQueryValue(value ? &*value : nullptr, row, col);
                }
                ++row;
            }
            labelResult(query, row, maxCol);
        }
        redraw();
    } catch (const std::exception& e) {
        workbookAlert("Alert", "Exception raised during execution of query [" + query->name + "]:\n[" +
                                   exceptionName(e) + "][" + exceptionReason(e) + "]",
                      "");
    }
}

void QueryRunner::_performRawSQLQuery(AQuery* query) {
    if (!resolveDestination(query)) return;
    // This call does nothing; the context is told of the transaction in _execSQLString.
    _beginSQLTransaction();
    std::uint32_t row = r1_, maxCol = c1_;
    // Connecting comes before clearing, so a failed connection leaves the range's old data in
    // place.
    if (!_connectWithModel(query->modelPath)) return;
    // The whole range is cleared before the statement runs, so a shorter result leaves no rows of
    // an earlier one below it.
    queryCells_->clearDataInRange(makeAddress(r1_, c1_), makeAddress(r2_, c2_));
    _execSQLString(query->sql);
    // One execution leaves one pending result: the status is 1 or 0 on the first pass and 2 on the
    // next, which ends the loop.
    for (;;) {
        const int status = _getSQLResult();
        if (status == 2) break;
        if (status == 0) continue;
        // This call must come before the titles, because it fills the column list that
        // _getNameOfSQLColumn reads.
        const int n = _getNumSQLColumns();
        const auto width = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n),
                                                                     std::uint64_t(c2_) - c1_ + 1));
        if (query->includeColumns) {
            for (int i = 0; i < width; ++i) {
                const auto col = static_cast<std::uint32_t>(c1_ + i);
                maxCol = std::max(maxCol, col);
                const DbValue title = DbValue::ofText(_getNameOfSQLColumn(i + 1));
                _setQueryValue(&title, row, col);
            }
            ++row;
        }
        // The range full, the rows left are not fetched.
        while (row <= r2_ && _getNextSQLRow() == -1) {
            for (int i = 0; i < width; ++i) {
                const auto col = static_cast<std::uint32_t>(c1_ + i);
                maxCol = std::max(maxCol, col);
                _setQueryValue(_getValueInColumn(i + 1), row, col);
            }
            ++row;
        }
        // A full range stops the loop with the fetch still open, so it is cancelled before the
        // transaction ends.
        if (dbChannel_ && dbChannel_->isFetchInProgress()) dbChannel_->cancelFetch();
        labelResult(query, row, maxCol);
    }
    _endSQLTransaction();
    redraw();
}

// Returns 1 with adaptor, context and open channel set, or 0 with all three released when
// connecting fails. The login panel runs only if the connection dictionary is found invalid.
int QueryRunner::_connectWithModel(const std::string& modelPath) {
    std::shared_ptr<const Model> model = QueryUtilities::loadModel(modelPath, true, "Query error");
    if (!model) return 0;
    dbAdaptor_ = Adaptor::adaptorWithModel(*model);
    try {
        dbAdaptor_->assertConnectionDictionaryIsValid();
    } catch (const DbError&) {
        if (!dbAdaptor_->runLoginPanelAndValidateConnectionDictionary()) {
            workbookAlert("Query error", "Could not connect to database", "");
            dbAdaptor_.reset();
            return 0;
        }
    }
    try {
        dbContext_ = dbAdaptor_->createAdaptorContext();
        dbChannel_ = dbContext_->createAdaptorChannel();
        dbChannel_->openChannel();
    } catch (const DbError&) {
        workbookAlert("Query error", "Could not connect to database", "");
        // Released in the reverse of the order they were made in: the channel came from the
        // context and the context from the adaptor.
        dbChannel_.reset();
        dbContext_.reset();
        dbAdaptor_.reset();
        return 0;
    }
    return 1;
}

void QueryRunner::_execSQLString(const std::string& sql) {
    try {
        // Set before anything can throw, so that a failed statement is also reported once, as
        // status 0. The success flag turns true only after evaluateExpression has returned.
        resultPending_ = true;
        lastExecutionOK_ = false;
        resultAttributes_.clear();
        dbContext_->transactionDidBegin();
        dbChannel_->evaluateExpression(sql);
        lastExecutionOK_ = true;
    } catch (const std::exception& e) {
        workbookAlert("Query error", "Problem occurred during SQL execution:\n[" + exceptionName(e) + "][" +
                                         exceptionReason(e) + "]",
                      "");
    }
}

int QueryRunner::_getSQLResult() {
    if (!resultPending_) return 2;
    // The result is handed out once; the next call returns 2 until another statement is executed.
    resultPending_ = false;
    return lastExecutionOK_ ? 1 : 0;
}

int QueryRunner::_getNumSQLColumns() {
    // The columns are described once per statement and kept, so their names can still be read
    // after the fetch is over. A statement that opened no fetch has 0 columns.
    if (resultAttributes_.empty() && dbChannel_ && dbChannel_->isFetchInProgress())
        resultAttributes_ = dbChannel_->describeResults();
    return static_cast<int>(resultAttributes_.size());
}

std::string QueryRunner::_getNameOfSQLColumn(int i) {
    // Column numbers start at 1, so column 1 is entry 0; a number outside the list gives an empty
    // name.
    if (i < 1 || static_cast<std::size_t>(i) > resultAttributes_.size()) return {};
    return resultAttributes_[static_cast<std::size_t>(i - 1)].columnName;
}

// A fetch error is shown in an alert and then reported like the end of the rows, so the caller's
// loop ends normally and keeps the rows already written. Either way the last row is cleared.
int QueryRunner::_getNextSQLRow() {
    try {
        if (dbChannel_ && dbChannel_->isFetchInProgress() && dbChannel_->fetchRow(resultRow_)) return -1;
        resultRow_.clear();
        return -2;
    } catch (const std::exception& e) {
        workbookAlert("Query error", "Problem occurred during row fetch:\n[" + exceptionName(e) + "][" +
                                         exceptionReason(e) + "]",
                      "");
        resultRow_.clear();
        return -2;
    }
}

// The pointer leads into the last fetched row and must be used before the next _getNextSQLRow
// call, which refills or clears that row. Numbers start at 1, and one past the row's end gives
// null.
const DbValue* QueryRunner::_getValueInColumn(int i) const {
    if (i < 1 || static_cast<std::size_t>(i) > resultRow_.size()) return nullptr;
    return &resultRow_[static_cast<std::size_t>(i - 1)];
}

void QueryRunner::_endSQLTransaction() {
    // The context is told of the commit while it still exists; then channel, context and adaptor
    // are released in that order.
    if (dbContext_) dbContext_->transactionDidCommit();
    dbChannel_.reset();
    dbContext_.reset();
    dbAdaptor_.reset();
}

// newCell is called only within the kinds that write something, so a null pointer, a NULL or
// binary data never touches an existing cell.
void QueryRunner::_setQueryValue(const DbValue* value, std::uint32_t row, std::uint32_t column) {
    if (!value || !queryCells_) return;
    switch (value->kind) {
    case DbValue::Kind::String: queryCells_->newCell(makeAddress(row, column))->setString(value->text.c_str()); break;
    case DbValue::Kind::Number: queryCells_->newCell(makeAddress(row, column))->setNumber(value->number); break;
    case DbValue::Kind::Date: {
        ACell* cell = queryCells_->newCell(makeAddress(row, column));
        cell->setNumber(value->number);
        // The cell holds the plain number of seconds; this format is what makes it show as a date.
        cell->setToDateFormat(queryCells_);
        break;
    }
    case DbValue::Kind::Null:
    case DbValue::Kind::Data: break;
    }
}

void installQueryTools() {
    registerQueryRecords();
    QueryCommandHooks hooks;
    // False means only that the name is unknown. The range is passed on as getRange gives it, and
    // resolveDestination does its own check when the query runs.
    hooks.destination = [](WorkbookMgr& book, const std::string& name, Cells& store, CellAddress& first,
                           CellAddress& last, std::uint16_t& key) {
        AQuery* query = findQuery(book.document(), name);
        if (!query) return false;
        query->getRange(first, last, key, &store);
        return true;
    };
    hooks.performQuery = [](Cells& store, const std::string& name) { performQuery(store, name); };
    registerQueryCommand(std::move(hooks));
}

}  // namespace vorn
