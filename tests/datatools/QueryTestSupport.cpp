/*
 * Gives the query tests their workbook, a way to store a query in it, and a way to read the cells
 * back as short texts. The constructor empties the shared data sources and the default model group
 * and installs the alert handler before it builds the workbook; the destructor drops the workbook
 * first and then undoes the rest. A test stores a query with addQuery, runs it through book, and
 * compares block, labelRange and the alerts gathered meanwhile.
 */
#include "tests/datatools/QueryTestSupport.h"

#include "datatools/DataTools.h"
#include "datatools/QueryInfo.h"
#include "datatools/QueryRunner.h"
#include "datatools/QueryUtilities.h"
#include "datatools/WorkbookQuerys.h"
#include "engine/ACell.h"
#include "engine/ReferenceTextUnicode.h"
#include "engine/Sheet.h"
#include "formula/Value.h"
#include "platform/db/ModelGroup.h"
#include "platform/foundation/Environment.h"
#include "workbook/WorkbookAlerts.h"

#include <cstdio>

namespace vorn {

std::string describeCell(Sheet& sheet, std::uint32_t row, std::uint32_t column) {
    ACell* cell = sheet.cells.findCell(makeAddress(row, column));
    if (!cell) return "-";
    char buf[64];
    switch (cell->getValueType()) {
    case kValueString: return std::string("s:") + cell->getValueString();
    case kValueNumber:
    case kValueDate: {
        double n = 0;
        int err = 0;
        cell->getNumber(n, err, &sheet.cells);
        // Fifteen significant digits hide the last binary rounding: a sum of 0.1 and 0.2 reads
        // n:0.3, and a whole number such as 5 reads n:5.
        std::snprintf(buf, sizeof buf, "%s:%.15g", cell->getValueType() == kValueDate ? "d" : "n", n);
        return buf;
    }
    default: return "-";
    }
}

QueryTest::QueryTest() {
    forgetQueryDataSources();
    ModelGroup::defaultGroup().removeAllModels();
    // The handler captures this, so it must not outlive the fixture; the destructor replaces it
    // with an empty one. Only the title and message are kept, as title|message, and the other
    // three texts are dropped.
    setWorkbookAlertHandler([this](const std::string& title, const std::string& message, const std::string&,
                                   const std::string&, const std::string&) {
        alerts.push_back(title + "|" + message);
        return kWorkbookAlertDefault;
    });
    book = WorkbookMgr::initNew("Book");
}

QueryTest::~QueryTest() {
    // The workbook goes before the data sources and models that its queries may have used, and
    // while the alert handler is still in place.
    book.reset();
    forgetQueryDataSources();
    ModelGroup::defaultGroup().removeAllModels();
    setWorkbookAlertHandler({});
}

Sheet& QueryTest::sheet() const { return *book->theSheet(); }

std::string QueryTest::makeShop(const std::string& subfolder) { return makeShopIn(folder.path() / subfolder); }

void QueryTest::addQuery(const std::string& name, int type, const std::string& modelPath, const std::string& range,
                         const std::string& sqlOrQualifier, const std::vector<std::string>& attributes,
                         bool includeColumns, const std::string& label, const std::string& entity) {
    AQuery q;
    q.init();
    q.theSheet = &sheet();
    q.setName(name);
    q.type = type;
    q.setModelPath(modelPath);
    q.setRange(range);
    // The one text argument serves both kinds of query: the raw SQL type takes it as its
    // statement, every other type as its qualifier.
    if (type == AQuery::kRawSQLQuery)
        q.setSQL(sqlOrQualifier);
    else
        q.setQualifier(sqlOrQualifier);
    QueryInfo info;
    std::vector<std::string> descriptions;
    for (const std::string& a : attributes) {
        ModelAttribute attribute;
        attribute.name = a;
        // An attribute is given as a bare name or as name=definition, split at the first equals
        // sign. So total=price*2 gives the name total and the definition price*2, and a later
        // equals sign stays in the definition.
        const std::size_t eq = a.find('=');
        if (eq != std::string::npos) {
            attribute.name = a.substr(0, eq);
            attribute.definition = a.substr(eq + 1);
        }
        descriptions.push_back(QueryUtilities::descriptionOfAttribute(attribute));
    }
    info.setEntity(entity, descriptions);
    q.setAttributes(info.dataStream());
    q.includeColumns = includeColumns;
    q.setLabel(label);
    // The namespace must be written out: inside this method the plain name finds the member
    // addQuery, which hides the free function.
    vorn::addQuery(book->document(), &q);
    q.free();
}

// Both corners are included and count from zero. An absent cell still gives "-", so a row holds c2
// - c1 + 1 texts: block(0, 0, 0, 1) reads A1 and B1 into a single string.
std::vector<std::string> QueryTest::block(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) {
    std::vector<std::string> rows;
    for (std::uint32_t r = r1; r <= r2; ++r) {
        std::string line;
        for (std::uint32_t c = c1; c <= c2; ++c) line += (c == c1 ? "" : " ") + describeCell(sheet(), r, c);
        rows.push_back(line);
    }
    return rows;
}

std::string QueryTest::labelRange(const std::string& name) const {
    CellAddress first, last;
    std::uint16_t key = 0;
    if (!book->findLabelNamed(name, first, last, key)) return "";
    return rangeToNSStr(first, last);
}

}  // namespace vorn
