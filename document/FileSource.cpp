#include "document/FileSource.h"

namespace vorn {

FileSource::~FileSource() = default;

}  // namespace vorn
