/*
 * Keeps named queries in the workbook's table and connects that table to the workbook file. Each
 * change stores a fresh copy made by the entry wrapper, so a caller's query is never held by the
 * table. Lookups by name or position read the table directly, and the registered callbacks build
 * and write entries as records.
 */
#include "datatools/WorkbookQuerys.h"

#include "workbook/RecordOwners.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookRecordTypes.h"

#include <memory>

namespace vorn {

namespace {

// The wrapper keeps the query it points to.
struct QueryEntry : EngineObjectWrapper {
    // The base class is given only the address of query, which is filled in the body. theSheet is
    // set separately after the copy.
    explicit QueryEntry(const AQuery* from) : EngineObjectWrapper(from->name, &query) {
        query.init();
        query.init(from);
        query.theSheet = from->theSheet;
    }
    ~QueryEntry() { query.free(); }
    AQuery query;
};

void store(WorkbookDocument& book, const AQuery* query) {
    // The new entry has finished copying before the assignment lets go of an older one under the
    // same name.
    book.tables.queries[query->name] = std::make_shared<QueryEntry>(query);
}

}  // namespace

void addQuery(WorkbookDocument& book, const AQuery* query) {
    store(book, query);
    book.setChanged(true);
}

void deleteQuery(WorkbookDocument& book, const std::string& name) {
    // Deleting a name that is not there does not mark the workbook changed.
    if (book.tables.queries.erase(name)) book.setChanged(true);
}

void updateQuery(WorkbookDocument& book, const std::string& name, const AQuery* query) {
    // The argument may be the stored query itself: copy it first.
    AQuery copy;
    copy.init();
    copy.init(query);
    copy.theSheet = query->theSheet;
    // Without this erase a renamed query would also remain under its old name.
    book.tables.queries.erase(name);
    store(book, &copy);
    copy.free();
    book.setChanged(true);
}

AQuery* findQuery(const WorkbookDocument& book, const std::string& name) {
    auto it = book.tables.queries.find(name);
    // The pointer leads to the entry's own query and ends with that entry. Edits made through it
    // do not call setChanged.
    return it == book.tables.queries.end() ? nullptr : static_cast<AQuery*>(it->second->getEngineObject());
}

int numQueries(const WorkbookDocument& book) { return static_cast<int>(book.tables.queries.size()); }

int findQueryNum(const WorkbookDocument& book, const std::string& name) {
    int index = 0;
    for (const auto& entry : book.tables.queries) {
        if (entry.first == name) return index;
        ++index;
    }
    return -1;
}

std::string nameOfQuery(const WorkbookDocument& book, int index) {
    if (index < 0) return {};
    for (const auto& entry : book.tables.queries)
        if (index-- == 0) return entry.first;
    return {};
}

void registerQueryRecords() {
    TableEntryOwner owner;
    owner.readEntry = [](WorkbookDocument& book, const ByteBuffer& entry) {
        AQuery query;
        query.init();
        query.readQueryRecord(entry);
        // Uses store rather than addQuery, so reading an entry does not itself mark the workbook
        // changed.
        store(book, &query);
        query.free();
    };
    owner.writeEntries = [](const WorkbookDocument& book) {
        std::vector<ByteBuffer> out;
        for (const auto& entry : book.tables.queries)
            out.push_back(static_cast<const AQuery*>(entry.second->getEngineObject())->writeQueryRecord());
        return out;
    };
    registerTableEntryOwner(recordType(BookRecord::Queries), std::move(owner));
}

}  // namespace vorn
