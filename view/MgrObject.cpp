#include "view/MgrObject.h"

MgrObject::~MgrObject() = default;
void MgrObject::selectSheet(int) {}
void MgrObject::nameChangedAt(int, const std::string&) {}
