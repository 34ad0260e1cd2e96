// The particle settings fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzParticlesOneInput
#include "../../../fuzz/fuzz_particles.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ParticleFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_particles", "fuzz_particles_", FuzzParticlesOneInput);
}

} // namespace
