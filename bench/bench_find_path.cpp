// The path search of the farm's occupancy grid (33 x 41 = 1,353 nodes): one search from corner
// to corner, and a frame of 30 wandering pests, each trying up to 20 random goals as a pest does
// when it has nothing to attack. The frame target is 0.5 ms on one core for the 30 pests.
// Counters give the heap allocations per search or per frame (the path's own blocks included).
#include "CountingAllocator.h"
#include "sunvale/field/FindPath.h"
#include "tavok/random/Random.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{

using tavok::sunvale::find_path;
using tavok::sunvale::NodePath;
using tavok::sunvale::WayMap;

WayMap farm_map()
{
    WayMap map;
    map.init(800, 600, 25, 15);
    return map;
}

// A farm like location 1: rows of ridges, a well, boxes and barrels, a fence at the left.
WayMap furnished_farm()
{
    WayMap map = farm_map();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            map.occupy_rect({260 + column * 130, 170 + row * 120}, {90, 50});
    map.occupy_rect({60, 60}, {70, 50});
    map.occupy_rect({40, 400}, {120, 60});
    map.occupy_rect({0, 0}, {30, 600});
    return map;
}

void BM_FindPathCornerToCorner(benchmark::State& state)
{
    const WayMap map = farm_map();
    NodePath path;
    find_path(path, map, {0, 0}, {32, 40}); // the scratch grid is made once per thread
    const long before = bench::allocations.load();
    for (auto _ : state)
    {
        find_path(path, map, {0, 0}, {32, 40});
        benchmark::DoNotOptimize(path);
    }
    state.counters["allocs_per_search"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FindPathCornerToCorner)->Unit(benchmark::kMicrosecond);

// One frame: every pest wanders as the walker does, up to 20 random goals until one is reached.
// With fenced set, every pest stands in a closed pen, so all 20 searches of every pest fail
// after flooding what they can reach: the worst frame.
void wander_frame(benchmark::State& state, bool fenced)
{
    WayMap map = furnished_farm();
    std::vector<WayMap::NodeIndex> pests;
    tavok::srand(7);
    while (pests.size() < 30)
    {
        const WayMap::NodeIndex at{8 + tavok::rand() % (map.columns() - 8), tavok::rand() % map.rows()};
        if (map.is_free(at.column, at.row))
            pests.push_back(at);
    }
    if (fenced)
        for (const WayMap::NodeIndex& pest : pests)
        {
            const tavok::math::Point2<int> p = map.node_position(pest.column, pest.row);
            // A ring of nodes around the pest's node, leaving a pen of 3 x 3 nodes.
            map.occupy_rect({p.x() - 50, p.y() - 30}, {100, 0});
            map.occupy_rect({p.x() - 50, p.y() + 30}, {100, 0});
            map.occupy_rect({p.x() - 50, p.y() - 30}, {0, 60});
            map.occupy_rect({p.x() + 50, p.y() - 30}, {0, 60});
        }
    NodePath path;
    long searches = 0;
    const long before = bench::allocations.load();
    for (auto _ : state)
    {
        for (const WayMap::NodeIndex& pest : pests)
            for (int attempt = 0; attempt < 20; ++attempt)
            {
                const int column = tavok::rand() % (map.columns() - 8) + 8;
                const int row = tavok::rand() % map.rows();
                if (!map.is_free(column, row))
                    continue;
                ++searches;
                if (find_path(path, map, pest, {column, row}))
                    break;
            }
        benchmark::DoNotOptimize(path);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["searches_per_frame"] = benchmark::Counter(static_cast<double>(searches) / frames);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / frames);
}

void BM_WanderingPestsFrame(benchmark::State& state)
{
    wander_frame(state, false);
}
BENCHMARK(BM_WanderingPestsFrame)->Unit(benchmark::kMicrosecond);

void BM_PennedPestsWorstFrame(benchmark::State& state)
{
    wander_frame(state, true);
}
BENCHMARK(BM_PennedPestsWorstFrame)->Unit(benchmark::kMicrosecond);

} // namespace
