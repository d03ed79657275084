#pragma once
// Growth for the arrays a sheet holds by the million (row cells, formula
// addresses): a quarter more each time instead of twice, so that a full
// array wastes about a tenth of its room on average instead of a third. The
// growth is still geometric, so appending stays amortised constant time.

#include <cstddef>
#include <vector>

namespace vorn {

template <class T>
void makeRoomForOne(std::vector<T>& v) {
    if (v.size() < v.capacity()) return;
    const std::size_t n = v.capacity();
    v.reserve(n + (n < 4 ? 1 : n / 4));
}

}  // namespace vorn
