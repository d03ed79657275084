/*
 * Starts a style at default formatting; setName replaces name and format together.
 */
#include "engine/NamedFormat.h"

namespace vorn {

NamedFormat::NamedFormat() { format_.init(); }

void NamedFormat::setName(const std::string& name, const Format& andFormat) {
    formatName_ = name;
    format_ = andFormat;
}

}  // namespace vorn
