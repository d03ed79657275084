#pragma once
// The query tests: a workbook with the data tools installed, alerts
// answered and kept, a scratch folder holding the shop database (built from
// its SQL script) beside a copy of its model, and cells told as short texts.

#include "datatools/AQuery.h"
#include "datatools/DataTools.h"
#include "tests/common/LayerGuard.h"
#include "tests/common/ScratchFiles.h"
#include "tests/common/ShopDatabase.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class Sheet;

// "-" for no cell or an empty one, "s:text", "n:number", "d:seconds" for a
// date (with a date display format).
std::string describeCell(Sheet& sheet, std::uint32_t row, std::uint32_t column);

class QueryTest : public ::testing::Test {
    LayerGuard<installDatatools, uninstallDatatools> datatools_;

protected:
    QueryTest();
    ~QueryTest() override;

    Sheet& sheet() const;
    // The shop model and database in a folder of the scratch folder; the
    // model's path.
    std::string makeShop(const std::string& subfolder = "shop");
    // A query added to the workbook; range a reference or label name.
    void addQuery(const std::string& name, int type, const std::string& modelPath, const std::string& range,
                  const std::string& sqlOrQualifier, const std::vector<std::string>& attributes = {},
                  bool includeColumns = false, const std::string& label = {}, const std::string& entity = "Item");
    // The cells of the rectangle, row by row, each row's texts joined by " ".
    std::vector<std::string> block(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2);
    // The label's range text, or "" when none.
    std::string labelRange(const std::string& name) const;

    ScratchFolder folder;
    std::unique_ptr<WorkbookMgr> book;
    std::vector<std::string> alerts;
};

}  // namespace vorn
