#include "document/FileSink.h"

FileSink::~FileSink() = default;
