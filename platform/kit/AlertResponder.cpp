/*
 * Holds the installed responder as a plain pointer without owning it, so it must be replaced
 * before it is destroyed.
 */
#include "platform/kit/AlertResponder.h"

namespace vorn {

namespace {

AlertResponder* installed = nullptr;

}  // namespace

AlertResponder::~AlertResponder() = default;

AlertResponder* setAlertResponder(AlertResponder* responder) {
    AlertResponder* previous = installed;
    installed = responder;
    return previous;
}

AlertResponder* currentAlertResponder() { return installed; }

}  // namespace vorn
