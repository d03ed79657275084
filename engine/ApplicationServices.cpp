/*
 * Keeps one process-wide pointer to the installed services; replacing or removing them deletes
 * nothing, so ownership stays outside.
 */
#include "engine/ApplicationServices.h"

namespace vorn {

namespace {
ApplicationServices* installed = nullptr;
}

ApplicationServices::~ApplicationServices() = default;

ApplicationServices* ApplicationServices::current() { return installed; }

void ApplicationServices::setCurrent(ApplicationServices* services) { installed = services; }

}  // namespace vorn
