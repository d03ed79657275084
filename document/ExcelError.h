#pragma once
// Why an Excel workbook file could not be read: the message names what is
// wrong and where, for the "Vorn/Excel Conversion" alert.
//
// Spread over:
//   ExcelArchiver.cpp  the errors' constructors and destructors, beside the
//                      reader that raises them

#include <stdexcept>
#include <string>

namespace vorn {

class ExcelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~ExcelError() override;
};

// The file is encrypted (a FILEPASS record): nothing of it can be read.
class ExcelPasswordProtected : public ExcelError {
public:
    ExcelPasswordProtected();
    ~ExcelPasswordProtected() override;
};

inline constexpr const char* kExcelConversionTitle = "Vorn/Excel Conversion";
inline constexpr const char* kExcelPasswordMessage = "This file is password protected and cannot be decrypted";

}  // namespace vorn
