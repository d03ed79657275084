#pragma once
// What the engine asks of the running application: the sheets of the other
// open workbooks, which formulas that link to another workbook's sheet need.
// The application shell installs its implementation at launch; until it
// does (headless use, tests) no other workbook is open.

#include <optional>
#include <string>

namespace vorn {

class Sheet;

class ApplicationServices {
public:
    virtual ~ApplicationServices();

    // Looks for an open workbook whose name, or else whose path, equals book
    // (a standardised path) and sets sheet to its sheet of that name, or to
    // null. Returns the workbook's path when it matched by name; none when it
    // matched by path or no workbook matched.
    virtual std::optional<std::string> getSheet(Sheet*& sheet, const std::string& sheetName,
                                                const std::string& book) = 0;

    // The installed services; null when there are none.
    static ApplicationServices* current();
    // Null removes them.
    static void setCurrent(ApplicationServices* services);
};

}  // namespace vorn
