#include "engine/NumberSettings.h"

std::string currency_sym = "$";
std::string currencyFormatString = "$#,##0.00;$0.00;-$#,##0.00";
char thou_sep = ',';
char dec_sep = '.';
