/*
 * Defines the virtual destructor that lets concrete sinks be destroyed through FileSink.
 */
#include "platform/foundation/FileSink.h"

namespace vorn {

FileSink::~FileSink() = default;

}  // namespace vorn
