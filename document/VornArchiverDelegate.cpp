#include "document/VornArchiverDelegate.h"

VornArchiverDelegate::~VornArchiverDelegate() = default;

ByteBuffer VornArchiverDelegate::updateIndexRecord(ByteBuffer record, std::uint64_t) { return record; }
