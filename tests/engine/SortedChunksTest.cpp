// The chunked sorted sequence under the row table and the formula list,
// with chunks of four so that a few dozen elements split and empty many of
// them: it is checked against a plain sorted model after every change.

#include "engine/SortedChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace vorn {

namespace {

struct Item {
    std::uint64_t key = 0;
    int payload = 0;
};

struct ItemKey {
    std::uint64_t operator()(const Item& item) const { return item.key; }
};

using Small = SortedChunks<Item, ItemKey, 4>;

// The sequence's lower bound of probe is the model's.
template <class Seq>
void expectLowerBound(const Seq& seq, const std::set<std::uint64_t>& model, std::uint64_t probe) {
    const auto want = model.lower_bound(probe);
    const typename Seq::Pos got = seq.lowerBound(probe);
    if (want == model.end()) {
        EXPECT_TRUE(seq.isEnd(got)) << probe;
    } else {
        ASSERT_FALSE(seq.isEnd(got)) << probe;
        EXPECT_EQ(seq.at(got).key, *want) << probe;
    }
}

void insertKey(Small& seq, std::uint64_t key) {
    const Small::Pos at = seq.lowerBound(key);
    ASSERT_TRUE(seq.isEnd(at) || seq.at(at).key != key);
    const Small::Pos made = seq.insert(at, Item{key, static_cast<int>(key) * 3});
    ASSERT_EQ(seq.at(made).key, key);
}

// Order, size, chunk bounds, index access both ways and searches agree
// with the model.
void expectLike(const Small& seq, const std::set<std::uint64_t>& model) {
    ASSERT_EQ(seq.size(), model.size());
    std::vector<std::uint64_t> walked;
    for (const Item& item : seq) {
        walked.push_back(item.key);
        EXPECT_EQ(item.payload, static_cast<int>(item.key) * 3);
    }
    EXPECT_TRUE(std::equal(walked.begin(), walked.end(), model.begin(), model.end()));
    for (std::size_t c = 0; c < seq.chunkCount(); ++c) {
        EXPECT_FALSE(seq.chunk(c).empty()) << "chunk " << c;
        EXPECT_LE(seq.chunk(c).size(), 4u) << "chunk " << c;
    }
    for (std::size_t i = 0; i < seq.size(); ++i) {
        EXPECT_EQ(seq[i].key, walked[i]);
        EXPECT_EQ(seq.indexOf(seq.positionOf(i)), i);
    }
    // Backwards, as the recalculation's backward pass reads.
    for (std::size_t i = seq.size(); i-- > 0;) EXPECT_EQ(seq[i].key, walked[i]);
    const std::uint64_t top = model.empty() ? 0 : *model.rbegin() + 2;
    for (std::uint64_t probe = 0; probe <= top; ++probe) expectLowerBound(seq, model, probe);
}

}  // namespace

TEST(SortedChunks, InsertionInAnyOrderKeepsOrderIndexesAndSearches) {
    struct Case {
        const char* name;
        std::vector<std::uint64_t> keys;
    };
    std::vector<std::uint64_t> ascending(60);
    std::iota(ascending.begin(), ascending.end(), 0u);
    for (auto& k : ascending) k *= 2;  // gaps, so probes fall between keys
    std::vector<std::uint64_t> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::uint64_t> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<std::uint64_t> middleOut;  // always into the middle of a chunk
    for (std::size_t i = 0; i < 30; ++i) {
        middleOut.push_back(ascending[29 - i]);
        middleOut.push_back(ascending[30 + i]);
    }
    const Case cases[] = {
        {"ascending", ascending}, {"descending", descending}, {"shuffled", shuffled}, {"middle out", middleOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Small seq;
        std::set<std::uint64_t> model;
        for (const std::uint64_t key : c.keys) {
            insertKey(seq, key);
            model.insert(key);
            expectLike(seq, model);
        }
    }
}

// In chunks big enough to be searched from a guess: keys spread unevenly
// (squares, a tight cluster, huge gaps) are still found exactly.
TEST(SortedChunks, SearchesFromAGuessFindUnevenlySpreadKeys) {
    using Wide = SortedChunks<Item, ItemKey, 64>;
    std::vector<std::uint64_t> keys;
    for (std::uint64_t i = 0; i < 150; ++i) keys.push_back(i * i);
    for (std::uint64_t i = 0; i < 150; ++i) keys.push_back(100000 + i);
    for (std::uint64_t i = 0; i < 40; ++i) keys.push_back((i + 1) << 40);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(9));
    Wide seq;
    std::set<std::uint64_t> model;
    for (const std::uint64_t key : keys) {
        seq.insert(seq.lowerBound(key), Item{key, 0});
        model.insert(key);
    }
    ASSERT_GT(seq.chunkCount(), 3u);
    std::vector<std::uint64_t> probes;
    for (const std::uint64_t key : model) {
        probes.push_back(key);
        probes.push_back(key + 1);
        if (key > 0) probes.push_back(key - 1);
    }
    probes.push_back(~std::uint64_t{0});
    for (const std::uint64_t probe : probes) expectLowerBound(seq, model, probe);
}

// Chunks without gaps beside chunks with them, each probe searched
// straight and again after its line was asked for ahead: the same answer.
TEST(SortedChunks, DenseAndGappedChunksAnswerAlikeWithOrWithoutALoadAhead) {
    using Wide = SortedChunks<Item, ItemKey, 32>;
    std::vector<std::uint64_t> keys;
    for (std::uint64_t k = 0; k < 200; ++k) keys.push_back(k);
    for (std::uint64_t k = 0; k < 200; ++k) keys.push_back(1000 + 3 * k);
    for (std::uint64_t k = 0; k < 50; ++k) keys.push_back(5000 + k);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
    Wide seq;
    std::set<std::uint64_t> model;
    for (const std::uint64_t key : keys) {
        seq.prefetch(key);
        seq.insert(seq.lowerBound(key), Item{key, 0});
        model.insert(key);
    }
    for (std::uint64_t probe = 0; probe < 5100; ++probe) {
        for (const bool ahead : {false, true}) {
            if (ahead) seq.prefetch(probe);
            expectLowerBound(seq, model, probe);
        }
    }
}

namespace {

// Owns a heap block and says it may be moved by its bytes, as a row header
// with its cells does: a lost or doubled owner shows as a leak or a double
// free under the sanitizers.
struct Owner {
    using MovesBitForBit = void;
    Owner() = default;
    explicit Owner(std::uint64_t k) : key(k), held(new std::uint64_t(k * 7)) {}
    Owner(Owner&& other) noexcept : key(other.key), held(other.held) { other.held = nullptr; }
    Owner& operator=(Owner&& other) noexcept {
        if (this != &other) {
            delete held;
            key = other.key;
            held = other.held;
            other.held = nullptr;
        }
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { delete held; }
    std::uint64_t key = 0;
    std::uint64_t* held = nullptr;
};

struct OwnerKey {
    std::uint64_t operator()(const Owner& owner) const { return owner.key; }
};

}  // namespace

TEST(SortedChunks, ElementsMovedByTheirBytesKeepWhatTheyOwn) {
    std::vector<std::uint64_t> keys(300);
    std::iota(keys.begin(), keys.end(), 0u);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(13));
    SortedChunks<Owner, OwnerKey, 8> seq;
    for (const std::uint64_t key : keys) seq.insert(seq.lowerBound(key), Owner(key));
    for (std::size_t i = 0; i < keys.size(); i += 3) seq.erase(seq.lowerBound(i));
    std::uint64_t expected = 0;
    std::size_t count = 0;
    for (const Owner& owner : seq) {
        if (expected % 3 == 0) ++expected;
        ASSERT_EQ(owner.key, expected);
        ASSERT_NE(owner.held, nullptr);
        EXPECT_EQ(*owner.held, expected * 7);
        ++expected;
        ++count;
    }
    EXPECT_EQ(count, 200u);
}

TEST(SortedChunks, ErasingEmptiesChunksAndLeavesTheRestConsistent) {
    Small seq;
    std::set<std::uint64_t> model;
    for (std::uint64_t key = 0; key < 40; ++key) {
        insertKey(seq, key);
        model.insert(key);
    }
    const std::size_t chunks = seq.chunkCount();
    // A whole chunk in the middle goes: the chunk itself goes with it.
    const Small::Pos middle{chunks / 2, 0};
    const std::size_t inMiddle = seq.chunk(middle.chunk).size();
    for (std::size_t i = 0; i < inMiddle; ++i) {
        model.erase(seq.at(middle).key);
        seq.erase(middle);
        expectLike(seq, model);
    }
    EXPECT_EQ(seq.chunkCount(), chunks - 1);

    // Random erasures and insertions, down to empty and back.
    std::mt19937 random(11);
    while (!model.empty()) {
        const auto pick = std::next(model.begin(), static_cast<std::ptrdiff_t>(random() % model.size()));
        seq.erase(seq.lowerBound(*pick));
        model.erase(pick);
        if (random() % 3 == 0) {
            const std::uint64_t key = 100 + random() % 50;
            if (model.insert(key).second) insertKey(seq, key);
        }
        expectLike(seq, model);
    }
    EXPECT_EQ(seq.chunkCount(), 0u);
    EXPECT_TRUE(seq.begin() == seq.end());
    insertKey(seq, 5);
    model.insert(5);
    expectLike(seq, model);
}

// Elements move only inside their own chunk: one held in another chunk
// stays where it is while a chunk before it fills and splits.
TEST(SortedChunks, AChangeToOneChunkMovesNoOtherChunksElements) {
    Small seq;
    for (std::uint64_t key = 0; key < 40; key += 2) insertKey(seq, key);
    const Small::Pos last = seq.lowerBound(38);
    const Item* held = &seq.at(last);
    const std::size_t chunks = seq.chunkCount();
    for (std::uint64_t key = 1; key < 8; key += 2) insertKey(seq, key);
    EXPECT_GT(seq.chunkCount(), chunks);
    EXPECT_EQ(&seq.at(seq.lowerBound(38)), held);
}

TEST(SortedChunks, AssignAndReleaseKeepTheElementsInOrder) {
    std::vector<Item> items;
    for (std::uint64_t key = 0; key < 19; ++key) items.push_back(Item{key * 5, static_cast<int>(key * 5) * 3});
    Small seq;
    seq.assign(items);
    std::set<std::uint64_t> model;
    for (const Item& item : items) model.insert(item.key);
    expectLike(seq, model);
    const std::vector<Item> back = seq.release();
    ASSERT_EQ(back.size(), items.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].key, items[i].key);
    EXPECT_EQ(seq.size(), 0u);
    expectLike(seq, {});
}

}  // namespace vorn
