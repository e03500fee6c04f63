/*
 * Compares the grid's pairs and region queries with a plain check of all boxes against each other.
 * Scatter supplies repeatable random boxes plus two very large ones, and a box is known by its
 * place in the order of insertion, so grid results and vector indices can be compared directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/BroadPhase.h"

namespace hm {
namespace {

using PairSet = std::set<std::pair<int, int>>;

// Puts the smaller index first, so (5, 2) and (2, 5) count as the same pair.
std::pair<int, int> Ordered(int a, int b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

// Small boxes scattered over negative and positive cells, a few huge ones (a ground, big zones).
std::vector<Aabb> Scatter(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-30.f, 30.f), size(0.1f, 6.f);
    std::vector<Aabb> boxes;
    for (int i = 0; i < count; ++i) {
        // Heights are squeezed to -3 to 3, so that many boxes overlap instead of passing above one
        // another.
        const glm::vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        const glm::vec3 h(size(rng), size(rng), size(rng));
        boxes.push_back({c - h * 0.5f, c + h * 0.5f});
    }
    boxes.push_back({{-100, -1, -100}, {100, 0, 100}});
    boxes.push_back({{-40, 0, -5}, {40, 3, 5}});
    return boxes;
}

TEST(BroadPhase, ReportsEveryOverlappingPairExactlyOnce) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const std::vector<Aabb> boxes = Scatter(seed, 300);
        BroadPhase grid(4.f);
        for (const Aabb& b : boxes) grid.Insert(b);

        PairSet expected;
        for (int i = 0; i < int(boxes.size()); ++i)
            for (int j = i + 1; j < int(boxes.size()); ++j)
                if (boxes[size_t(i)].Overlaps(boxes[size_t(j)])) expected.insert({i, j});

        PairSet found;
        // The set swallows duplicates, so only this separate count reveals a pair reported twice,
        // for instance by two boxes that share several cells.
        int reports = 0;
        grid.ForEachPair([&](int a, int b) {
            ++reports;
            found.insert(Ordered(a, b));
        });
        EXPECT_EQ(found, expected) << "seed " << seed;
        EXPECT_EQ(reports, int(expected.size())) << "a pair was reported twice, seed " << seed;
    }
}

TEST(BroadPhase, QueryFindsTheBoxesTouchingARegion) {
    const std::vector<Aabb> boxes = Scatter(9, 200);
    BroadPhase grid(4.f);
    for (const Aabb& b : boxes) grid.Insert(b);
    const Aabb regions[] = {
        {{-3, -1, -3}, {3, 1, 3}}, {{20, -5, -30}, {29, 5, -21}}, {{-1000, -9, -1000}, {1000, 9, 1000}}};
    for (const Aabb& region : regions) {
        std::vector<int> found;
        grid.Query(region, found);
        std::vector<int> expected;
        for (int i = 0; i < int(boxes.size()); ++i)
            if (boxes[size_t(i)].Overlaps(region)) expected.push_back(i);
        // Query promises no order here, so the result is sorted to match the rising indices; a box
        // listed twice would still make the vectors differ.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    }
}

TEST(BroadPhase, ClearForgetsEverything) {
    BroadPhase grid(4.f);
    grid.Insert({{0, 0, 0}, {1, 1, 1}});
    grid.Insert({{0.5f, 0, 0.5f}, {2, 1, 2}});
    grid.Clear();
    // The two cleared boxes overlap each other and the queried region, so anything left of them
    // would show up in the pairs or in the query. The new box touches neither.
    grid.Insert({{10, 0, 10}, {11, 1, 11}});
    int reports = 0;
    grid.ForEachPair([&](int, int) { ++reports; });
    std::vector<int> found;
    grid.Query({{0, 0, 0}, {2, 2, 2}}, found);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace hm
