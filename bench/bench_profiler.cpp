#include "tavok/diag/Clock.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/diag/Profiler.h"

#include <benchmark/benchmark.h>

namespace
{

// The cost of one scope opened and closed inside an enclosing one, as in the game's hot paths.
void BM_ProfileScope(benchmark::State& state)
{
    tavok::Profiler profiler;
    tavok::ProfileScope outer(profiler, "MainThread");
    for (auto _ : state)
    {
        tavok::ProfileScope scope(profiler, "AnimationSpot::on_draw()");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProfileScope);

// The same through the process-wide profiler, which every scope of the game uses.
void BM_ProcessProfileScope(benchmark::State& state)
{
    tavok::ProfileScope outer("MainThread");
    for (auto _ : state)
    {
        tavok::ProfileScope scope("AnimationSpot::on_draw()");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProcessProfileScope);

void BM_ClockNow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tavok::clock_now());
}
BENCHMARK(BM_ClockNow);

} // namespace
