#include "document/FileSink.h"

namespace vorn {

FileSink::~FileSink() = default;

}  // namespace vorn
