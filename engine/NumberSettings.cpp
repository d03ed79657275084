/*
 * Gives the process-wide number entry settings their starting values.
 */
#include "engine/NumberSettings.h"

namespace vorn {

std::string currency_sym = "$";
std::string currencyFormatString = "$#,##0.00;$0.00;-$#,##0.00";
char thou_sep = ',';
char dec_sep = '.';

}  // namespace vorn
