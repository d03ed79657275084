/*
 * Supplies the defaults a manager inherits: clicks and renames go unheeded, no name is refused.
 */
#include "view/MgrObject.h"

namespace vorn {

MgrObject::~MgrObject() = default;
void MgrObject::selectSheet(int) {}
void MgrObject::nameChangedAt(int, const std::string&) {}
std::string MgrObject::nameRefusal(int, const std::string&) const { return {}; }

}  // namespace vorn
