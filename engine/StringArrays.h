#pragma once

namespace vorn {

// Sorting and binary search of arrays of texts in Tbstrcmp order.

// Sorts count texts in place with a shell sort (not stable). When indexes is
// given it is filled with 0..count-1 and permuted alongside, so indexes[i] is
// the position before sorting of the text now at i.
void sortStrings(char** texts, int* indexes, int count);
void sortStrings(const char** texts, int* indexes, int count);

// The index of a text equal to key under Tbstrcmp in a sorted array (any one
// of equal texts), -1 when there is none.
int findString(const char* key, const char* const* texts, int count);

}  // namespace vorn
