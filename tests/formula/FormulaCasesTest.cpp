// The one test that runs the table files of tests/formula/cases/.

#include "tests/formula/FormulaCaseFiles.h"

#include <gtest/gtest.h>

namespace vorn {

TEST(FormulaCases, EveryCaseFile) {
    const std::vector<CaseFile> files = readCaseFiles();
    int run = 0;
    for (const CaseFile& file : files) {
        CaseRunner runner = caseRunnerFor(file.kind);
        if (!runner) continue;
        SCOPED_TRACE(file.path);
        EXPECT_FALSE(file.lines.empty()) << file.path << " holds no cases";
        runner(file);
        ++run;
    }
    EXPECT_GT(run, 0) << "no case file of a known kind in tests/formula/cases";
}

}  // namespace vorn
