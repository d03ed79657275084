/*
 * Defines the copying and saving settings with their starting values.
 */
#include "document/DocumentSettings.h"

namespace vorn {

int copyEPSData = 0;
int copyASCIIData = 0;
int copyTabularData = 1;
int makeBackup = 1;
int shortSuffix = 0;

}  // namespace vorn
