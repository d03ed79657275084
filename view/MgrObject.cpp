#include "view/MgrObject.h"

namespace vorn {

MgrObject::~MgrObject() = default;
void MgrObject::selectSheet(int) {}
void MgrObject::nameChangedAt(int, const std::string&) {}

}  // namespace vorn
