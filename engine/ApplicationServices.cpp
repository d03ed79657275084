#include "engine/ApplicationServices.h"

namespace {
ApplicationServices* installed = nullptr;
}

ApplicationServices::~ApplicationServices() = default;

ApplicationServices* ApplicationServices::current() { return installed; }

void ApplicationServices::setCurrent(ApplicationServices* services) { installed = services; }
