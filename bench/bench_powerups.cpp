// A bought power-up on the field, one 60 Hz frame at a time: its animation step with the hit
// mask kept up to date, and a hit test at the pointer, as the field view and the farm's cursor
// ask every frame. Beside it the direct way, which draws the frame into a new picture every
// frame. Nanoseconds per frame; "allocs" counts heap allocations per frame.
#include "BenchFarm.h"
#include "CountingAllocator.h"
#include "lumo/anim/AnimationData.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/powerups/FrameCopy.h"
#include "sunvale/powerups/Horn.h"
#include "zest/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

using namespace tavok::sunvale;

// A farm with a horn of one level: 8 frames of 64 x 64 played over a second, a round picture.
struct PowerUpField
{
    PowerUpField()
    {
        const std::string name = benchfarm::BenchFarm::location_name("bench_powerups");
        const std::string node = "root/shop/" + name + "/horn";
        world.put(node, "position", "300; 300");
        world.put(node, "dimensions", "64; 24");
        world.put(node + "/levels", "count", "1");
        world.put(node + "/levels/level_1", "min_stand_time", "1000");
        world.put(node + "/levels/level_1", "max_stand_time", "1000");
        world.open(name, R"(<farm time="100000"/>)");
        strip.Create(64 * 8, 64);
        uint32_t* bits = strip.GetBits();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64 * 8; ++x)
            {
                const int dx = x % 64 - 32;
                const int dy = y - 32;
                bits[y * 64 * 8 + x] =
                    dx * dx + dy * dy < 900 ? 0xFF806040u + static_cast<uint32_t>(x / 64) : 0u;
            }
        strip.mNumCols = 8;
        horn = std::make_shared<Horn>(world.farm.get());
        horn->set_animation_source(
            [this](const std::string&)
            {
                auto spot = std::make_shared<tavok::lumo::AnimationSpot>();
                spot->set_image(&strip);
                spot->set_play_time(1.0f);
                spot->set_loop(true);
                return spot;
            });
        horn->load_level();
        horn->raise_level();
    }

    benchfarm::BenchFarm world;
    Zest::MemoryImage strip;
    std::shared_ptr<Horn> horn;
};

// The pointer sweeps across the picture, a pixel a frame.
tavok::math::Point2<int> pointer(int frame)
{
    return {290 + frame % 84, 260 + (frame / 84) % 64};
}

void PowerUpFrameAndHit(benchmark::State& state)
{
    PowerUpField field;
    int frame = 0;
    int hits = 0;
    const long before = bench::allocations.load();
    for (auto _ : state)
    {
        field.horn->update(1.0f / 60.0f);
        hits += field.horn->hit_test(pointer(frame++)) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(PowerUpFrameAndHit)->Unit(benchmark::kNanosecond);

void PowerUpFrameAndHitDirect(benchmark::State& state)
{
    PowerUpField field;
    tavok::lumo::AnimationSpot& animation = *field.horn->animation();
    int frame = 0;
    int hits = 0;
    const long before = bench::allocations.load();
    for (auto _ : state)
    {
        animation.calculate(1.0f / 60.0f);
        std::unique_ptr<Zest::MemoryImage> mask = draw_frame_copy(animation);
        const tavok::math::Point2<int> at = pointer(frame++);
        const int x = at.x() - animation.position().x();
        const int y = at.y() - animation.position().y();
        if (x >= 0 && y >= 0 && x < mask->GetWidth() && y < mask->GetHeight())
            hits += mask->GetBits()[y * mask->GetWidth() + x] > 0x00FFFFFFu ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(PowerUpFrameAndHitDirect)->Unit(benchmark::kNanosecond);

} // namespace
