#pragma once
// The &-codes of headers, footers and Text tags: "&&" one "&", "&d" the
// date and "&t" the date and time of the print command, "&f" the sheet's
// name, "&p" the page number and "&n" the job's page count (either case).
// An "&" before any other character goes with it; one at the very end stays.

#include <string>
#include <string_view>

namespace vorn {

struct PageCodeValues {
    std::string date;      // "%d-%b-%Y" of the print command
    std::string dateTime;  // "%m/%d/%Y %H:%M:%S" of the print command
    std::string sheetName;
    int page = 1;
    int pages = 1;
};

std::string expandPageCodes(std::string_view text, const PageCodeValues& values);

}  // namespace vorn
