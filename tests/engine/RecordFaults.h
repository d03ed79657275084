#pragma once
// Damaged-record checks shared by the record tests: every truncation of a
// good record, and random or mutated bytes, must fail with ArchiveError (or
// load cleanly) and never leave a half-read object behind.

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/TypedArchiver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

namespace vorn {

namespace recordfaults {

inline ByteBuffer record(const std::function<void(TypedArchiver&)>& write) {
    TypedArchiver a;
    write(a);
    return a.takeData();
}

// load reads bytes into the object under test; state captures everything a
// load may change, as bytes.
using Load = std::function<void(const ByteBuffer&)>;
using State = std::function<ByteBuffer()>;

inline void expectRejected(const ByteBuffer& bytes, const Load& load, const State& state, const char* what) {
    const ByteBuffer before = state();
    EXPECT_THROW(load(bytes), ArchiveError) << what;
    EXPECT_EQ(state(), before) << what << ": a rejected record changed the object";
}

inline void expectEveryTruncationRejected(const ByteBuffer& good, const Load& load, const State& state) {
    for (std::size_t n = 0; n < good.size(); ++n) {
        const ByteBuffer cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        const ByteBuffer before = state();
        EXPECT_THROW(load(cut), ArchiveError) << "cut to " << n << " bytes";
        EXPECT_EQ(state(), before) << "cut to " << n << " bytes changed the object";
    }
}

// Random buffers and a few changed bytes of a good record: a load either
// succeeds (load itself may check what it read) or fails cleanly, changing
// nothing.
inline void expectNoisySurvives(const ByteBuffer& good, const Load& load, const State& state, int rounds = 3000) {
    std::mt19937 rng(12345);
    for (int round = 0; round < rounds; ++round) {
        ByteBuffer bytes;
        if (round % 2 == 0) {
            bytes = good;
            const int flips = 1 + static_cast<int>(rng() % 3);
            for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        } else {
            bytes.resize(rng() % 64);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
            if (!bytes.empty() && rng() % 2) bytes.back() = 'E';
        }
        const ByteBuffer before = state();
        try {
            load(bytes);
        } catch (const ArchiveError&) {
            ASSERT_EQ(state(), before) << "round " << round;
        }
    }
}

}  // namespace recordfaults

}  // namespace vorn
