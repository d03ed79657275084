#pragma once
// A named cell style: a name and a whole cell format. A workbook keeps a
// list of them that every new sheet registers among its unique formats
// (Sheet::initFormats), and the cell format inspector can take one as its
// working format. The list starts empty and no command adds to it.

#include "engine/Format.h"

#include <string>

namespace vorn {

class NamedFormat {
public:
    // An empty name and the defaults of Format::init.
    NamedFormat();

    // Keeps the name and a copy of the format.
    void setName(const std::string& name, const Format& andFormat);
    const std::string& formatName() const { return formatName_; }
    const Format* format() const { return &format_; }

private:
    std::string formatName_;
    Format format_;
};

}  // namespace vorn
