/*
 * Sorts arrays of C strings in place and searches them by bisection, both ordered by the
 * two-argument Tbstrcmp. The search relies on that order, so an array goes through sortStrings, or
 * is otherwise in the same order, before findString sees it.
 */
#include "engine/StringArrays.h"

#include "engine/StringCompare.h"

#include <utility>

namespace vorn {

namespace {

// Gaps n/2, n/4, ... 1; within a pass an element sinks while the one a gap
// below orders after it.
template <typename Text>
void shellSort(Text* texts, int* indexes, int count) {
    if (!texts || count <= 0) return;
    if (indexes)
        for (int i = 0; i < count; ++i) indexes[i] = i;
    // For count 5 the gaps are 2 and 1. The final pass at gap 1 is a plain insertion sort, which
    // is what guarantees full order.
    for (int gap = count / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < count; ++i) {
            for (int j = i - gap; j >= 0 && Tbstrcmp(texts[j], texts[j + gap]) > 0; j -= gap) {
                std::swap(texts[j], texts[j + gap]);
                if (indexes) std::swap(indexes[j], indexes[j + gap]);
            }
        }
    }
}

}  // namespace

void sortStrings(char** texts, int* indexes, int count) { shellSort(texts, indexes, count); }

void sortStrings(const char** texts, int* indexes, int count) { shellSort(texts, indexes, count); }

int findString(const char* key, const char* const* texts, int count) {
    if (!texts) return -1;
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        // Taking half the difference keeps the sum within int even when low and high are both
        // large.
        const int middle = low + (high - low) / 2;
        const int order = Tbstrcmp(key, texts[middle]);
        if (order == 0) return middle;
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

}  // namespace vorn
