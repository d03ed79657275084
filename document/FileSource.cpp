#include "document/FileSource.h"

FileSource::~FileSource() = default;
