// The pest plan harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzPestWavesOneInput
#include "../../../fuzz/fuzz_pest_waves.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(PestWavesFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_pest_waves", "fuzz_pest_waves_", FuzzPestWavesOneInput);
}

} // namespace
