// The records' hash map against a standard map, under a hash that crowds
// keys into few probe runs, so removals must close gaps inside runs and
// across the table's end.

#include "engine/DependenciesMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace vorn {

namespace {

// Eight distinct hashes, some at the top of the table, so runs wrap.
struct CrowdingHash {
    std::size_t operator()(std::uint64_t key) const { return key % 8 == 0 ? 0xFFFFFFFFu : key % 8; }
};
using Map = DependenciesMap<std::uint64_t, int, CrowdingHash>;

void expectSame(const Map& map, const std::map<std::uint64_t, int>& expected) {
    ASSERT_EQ(map.size(), expected.size());
    for (const auto& [key, value] : expected) {
        const int* found = map.find(key);
        ASSERT_TRUE(found) << key;
        EXPECT_EQ(*found, value) << key;
    }
    for (const auto& entry : map) EXPECT_TRUE(expected.count(entry.key)) << entry.key;
}

TEST(DependenciesMap, AddsFindsAndRemovesLikeAStandardMap) {
    Map map;
    std::map<std::uint64_t, int> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        const std::uint64_t key = random() % 200;
        if (random() % 3 == 0) {
            EXPECT_EQ(map.erase(key), expected.erase(key) == 1) << step;
        } else {
            map[key] = step;
            expected[key] = step;
        }
        if (step % 97 == 0) expectSame(map, expected);
    }
    expectSame(map, expected);
    EXPECT_FALSE(map.contains(1000));
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.find(3));
}

TEST(DependenciesMap, EntriesAppendedAndIndexedAtOnceAreFound) {
    Map map;
    std::map<std::uint64_t, int> expected;
    for (std::uint64_t key = 0; key < 300; ++key) {
        map.appendUnindexed(key * 3) = static_cast<int>(key);
        expected[key * 3] = static_cast<int>(key);
    }
    map.index();
    expectSame(map, expected);
    // Keys sorted by their slot, equal ones kept in the order they came.
    std::vector<std::uint64_t> keys;
    for (std::uint64_t key = 0; key < 300; ++key) keys.push_back(key);
    map.sortBySlot(keys, [&](std::uint64_t key) { return map.slotTag(key); });
    const std::uint32_t mask = 511;  // 512 slots for 300 entries
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const std::uint32_t before = map.slotTag(keys[i - 1]) & mask, at = map.slotTag(keys[i]) & mask;
        EXPECT_TRUE(before < at || (before == at && keys[i - 1] < keys[i])) << i;
    }
    for (std::uint64_t key = 0; key < 900; key += 2) {
        map.erase(key);
        expected.erase(key);
    }
    expectSame(map, expected);
}

}  // namespace

}  // namespace vorn
