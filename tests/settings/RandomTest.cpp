#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>
#include <vector>

using sb::Random;

TEST(Random, MatchesThePublishedPcg32Sequence) {
    // Reference output of PCG32 seeded with (42, 54): the same on every platform and library.
    Random r(42);
    for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(r.next(), expected);
}

TEST(Random, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    std::vector<int> sa, sb_, sc;
    for (int i = 0; i < 50; ++i) {
        sa.push_back(a.range(0, 1000));
        sb_.push_back(b.range(0, 1000));
        sc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(sa, sb_);
    EXPECT_NE(sa, sc);
    // Reseeding restarts the sequence, whatever was drawn before.
    a.seed(7);
    a.value01();
    a.seed(7);
    for (int v : sb_)
        EXPECT_EQ(a.range(0, 1000), v);
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    struct Case {
        int lo, hi, first, last; // every value first..last must appear, nothing else
    };
    for (Case c :
         {Case{30, 60, 30, 59}, Case{0, 2, 0, 1}, Case{-5, 5, -5, 4}, Case{0, 1, 0, 0}, Case{7, 7, 7, 7},
          Case{9, 3, 9, 9}, Case{INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1}}) {
        Random r(1);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(r.range(c.lo, c.hi));
        std::set<int> want;
        for (long v = c.first; v <= c.last; ++v)
            want.insert(int(v));
        EXPECT_EQ(seen, want) << c.lo << ".." << c.hi;
    }
}

TEST(Random, FullIntRangeDoesNotOverflow) {
    Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangesStayWithinBothBounds) {
    struct Case {
        float lo, hi;
    };
    for (Case c : {Case{0.f, 1.f}, Case{-2.5f, 2.5f}, Case{0.1f, 0.7f}, Case{100.f, 100.001f},
                   Case{3.f, -1.f}, Case{-1.f, 3e-8f}}) {
        Random r(5);
        float lowest = std::max(c.lo, c.hi), highest = std::min(c.lo, c.hi);
        for (int i = 0; i < 5000; ++i) {
            float v = r.range(c.lo, c.hi);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_GE(lowest, std::min(c.lo, c.hi)) << c.lo << ".." << c.hi;
        EXPECT_LE(highest, std::max(c.lo, c.hi)) << c.lo << ".." << c.hi;
        // The whole range is used, not just part of it.
        float span = std::abs(c.hi - c.lo);
        EXPECT_LT(lowest - std::min(c.lo, c.hi), span * 0.01f);
        EXPECT_LT(std::max(c.lo, c.hi) - highest, span * 0.01f);
    }
    // Equal bounds give exactly that value, with no rounding drift.
    Random r(5);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(r.range(0.1f, 0.1f), 0.1f);
}

TEST(Random, FloatBoundsAreReachedExactly) {
    // Seeds whose first draw is the lowest and the highest raw value (found by search).
    const uint64_t lowest = 7926344, highest = 72881006;
    struct Case {
        float lo, hi;
    };
    for (Case c : {Case{0.f, 1.f}, Case{0.1f, 0.7f}, Case{-3.3f, 9.9f}, Case{5.f, -5.f}, Case{-1.f, 3e-8f},
                   Case{-FLT_MAX, FLT_MAX}}) {
        Random a(lowest), b(highest);
        EXPECT_EQ(a.range(c.lo, c.hi), c.lo) << c.lo << ".." << c.hi;
        EXPECT_EQ(b.range(c.lo, c.hi), c.hi) << c.lo << ".." << c.hi;
    }
    EXPECT_EQ(Random(lowest).value01(), 0.f);
    EXPECT_EQ(Random(highest).value01(), 1.f);
}

TEST(Random, UnitValuesCoverZeroToOne) {
    Random r(11);
    int buckets[10] = {};
    for (int i = 0; i < 10000; ++i) {
        float v = r.value01();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        ++buckets[std::min(9, int(v * 10))];
    }
    // Roughly even: each tenth gets 1000 give or take a generous margin.
    for (int b : buckets)
        EXPECT_NEAR(b, 1000, 200);
}
