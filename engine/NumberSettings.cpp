#include "engine/NumberSettings.h"

std::string currency_sym = "$";
char thou_sep = ',';
char dec_sep = '.';
