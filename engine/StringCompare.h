#pragma once
// Comparison and search of text as names are compared throughout the engine:
// only the letters a-z are folded to upper case, every other byte compares by
// its unsigned value, which orders UTF-8 text by code point. A null text reads
// as the empty text.

#include <string>

namespace vorn {

// Negative, 0 or positive as a orders before, equal to or after b. Stops at
// the first difference or at the end of a.
int Tbstrcmp(const char* a, const char* b);
// The same over at most n bytes; 0 when n is less than 1.
int Tbstrcmp(const char* a, const char* b, int n);
int Tbstrcmp(const unsigned char* a, const unsigned char* b);
int Tbstrcmp(const unsigned char* a, const unsigned char* b, int n);

// Case-sensitive order with the sign turned round: 1 when a orders before b,
// -1 when after, 0 when equal.
int orderNSStrings(const std::string& a, const std::string& b);

// The byte offset of the first place where needle starts in haystack, -1 when
// it does not occur. With ignoreCase nonzero the letters a-z match their upper
// case; otherwise the bytes must be equal. An empty needle is found at 0.
int isStrInStr(const char* needle, const char* haystack, int ignoreCase);

}  // namespace vorn
