// The flat map of collider pairs: whatever mix of inserts and erases Box2D's contacts make, it
// answers as a standard map would, through growth and through erases in the middle of probe runs.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "platform/physics/PairMap.h"

namespace {

TEST(PairMap, AgreesWithAStandardMapThroughGrowthAndErases) {
    sb::PairMap<int> map;
    std::unordered_map<uint64_t, int> ref;
    std::mt19937_64 rng(7);
    // Keys as the world makes them: two small serials, so many share their high or low half.
    auto key = [&] {
        const uint64_t a = 1 + rng() % 300, b = 1 + rng() % 300;
        return a < b ? (a << 32) | b : (b << 32) | a;
    };
    for (int i = 0; i < 200000; ++i) {
        const uint64_t k = key();
        if (rng() % 3 == 0) {
            map.erase(k);
            ref.erase(k);
        } else {
            auto [value, fresh] = map.tryEmplace(k, i);
            auto [it, refFresh] = ref.try_emplace(k, i);
            ASSERT_EQ(fresh, refFresh) << "op " << i;
            ASSERT_EQ(*value, it->second) << "op " << i;
            ++*value;
            ++it->second;
        }
        ASSERT_EQ(map.size(), ref.size()) << "op " << i;
    }
    for (auto& [k, v] : ref) {
        const int* found = map.find(k);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, v);
    }
    for (uint64_t a = 1; a <= 300; ++a)
        for (uint64_t b = a; b <= 300; ++b)
            EXPECT_EQ(map.find((a << 32) | b) != nullptr, ref.count((a << 32) | b) == 1);
}

} // namespace
