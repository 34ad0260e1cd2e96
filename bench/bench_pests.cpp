// The pests' frame on a field of one planted bed: a plan's pests stepped as the farm steps them
// (one iteration is one 32 ms frame), walking the grid, re-planning when their way is taken,
// biting, and wandering once the plant is gone; the field is built anew every 300 frames.
#include "../fuzz/FuzzPestField.h"
#include "sunvale/pests/BugArriver.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

using fuzzpests::FuzzPestField;

void BM_PestFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<FuzzPestField> field;
    std::unique_ptr<tavok::sunvale::BugArriver> arriver;
    int frame = 0;
    for (auto _ : state)
    {
        if (frame++ % 300 == 0)
        {
            state.PauseTiming();
            arriver.reset();
            field = std::make_unique<FuzzPestField>();
            arriver = std::make_unique<tavok::sunvale::BugArriver>(field.get());
            for (int i = 0; i < count; ++i)
                field->create_bug("snail", {i % 8 * 25, 150 + i / 8 * 30});
            state.ResumeTiming();
        }
        arriver->update(0.032f);
        field->step(0.032f);
        benchmark::DoNotOptimize(field->bugs.size());
    }
}
BENCHMARK(BM_PestFrame)->Arg(10)->Arg(40);

} // namespace
