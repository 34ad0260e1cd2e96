// The helper's decisions on a farm with 30 pests: a brain step that weighs the field and builds
// the chosen job with its path search, the go-home search from the far side of the field, and a
// whole helper frame while it works. Microseconds per call.
#include "BenchFarm.h"
#include "BenchPest.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/helper/HelperTargetFactories.h"
#include "tavok/random/Random.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

using namespace tavok::sunvale;
using benchfarm::BenchFarm;
using benchfarm::BenchPest;

// A farm with rocks across the middle and 30 pests; its helper always takes the job it draws.
struct HelperFarm
{
    HelperFarm()
    {
        world.put("root/common/helper", "start_skill_prob", "2");
        world.open(BenchFarm::location_name("bench_helper"),
                   R"(<farm time="100000">)"
                   R"(<obstacle position="300 0" dimensions="40 260"/>)"
                   R"(<obstacle position="300 340" dimensions="40 260"/>)"
                   R"(<obstacle position="500 150" dimensions="40 300"/></farm>)");
        farm = world.farm;
        for (int i = 0; i < 30; ++i)
            farm->add_bug(std::make_shared<BenchPest>(
                tavok::math::Vector2<float>{60.0f + (i % 10) * 70, 80.0f + (i / 10) * 200}));
        helper = std::make_shared<Helper>();
        tavok::srand(3);
        helper->attach(farm.get());
    }

    BenchFarm world;
    std::shared_ptr<Farm> farm;
    std::shared_ptr<Helper> helper;
};

void HelperDecision(benchmark::State& state)
{
    HelperFarm busy;
    for (auto _ : state)
    {
        busy.helper->release_cells();
        busy.helper->position() = {760.0f, 520.0f};
        busy.helper->drop_target();
        busy.helper->calculate(0.032f);
    }
    state.counters["pests"] = static_cast<double>(busy.farm->bugs().size());
}
BENCHMARK(HelperDecision)->Unit(benchmark::kMicrosecond);

void HelperGoHomeSearch(benchmark::State& state)
{
    HelperFarm busy;
    busy.helper->release_cells();
    for (auto _ : state)
        benchmark::DoNotOptimize(make_go_home_target(busy.farm.get(), {1, 3}, busy.helper.get()));
}
BENCHMARK(HelperGoHomeSearch)->Unit(benchmark::kMicrosecond);

void HelperFrame(benchmark::State& state)
{
    HelperFarm busy;
    for (auto _ : state)
    {
        // Watered whenever it asks, so that it works rather than starving and resting at home.
        if (busy.helper->is_hungry())
            busy.helper->pour();
        busy.helper->calculate(0.032f);
    }
    state.counters["at_home"] = busy.helper->is_at_home() ? 1.0 : 0.0;
}
BENCHMARK(HelperFrame)->Unit(benchmark::kMicrosecond);

} // namespace
