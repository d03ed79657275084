/*
 * Gives index records back unchanged unless a subclass overrides the patching.
 */
#include "document/VornArchiverDelegate.h"

namespace vorn {

VornArchiverDelegate::~VornArchiverDelegate() = default;

ByteBuffer VornArchiverDelegate::updateIndexRecord(ByteBuffer record, std::uint64_t) { return record; }

}  // namespace vorn
