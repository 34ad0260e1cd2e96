// The interpolator and controller fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzInterpolatorsOneInput
#include "../../../fuzz/fuzz_interpolators.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(InterpolatorFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_interpolators", "fuzz_interpolators_", FuzzInterpolatorsOneInput);
}

} // namespace
