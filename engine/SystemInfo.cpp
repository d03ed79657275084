/*
 * Forwards to the shared Environment, holding the name in a per-thread string so the returned
 * pointer outlives the call.
 */
#include "engine/SystemInfo.h"

#include "platform/foundation/Environment.h"

#include <string>

namespace vorn {

const char* userName() {
    thread_local std::string name;
    name = Environment::shared().loginName();
    return name.c_str();
}

void doBeep() { Environment::shared().beep(); }

}  // namespace vorn
