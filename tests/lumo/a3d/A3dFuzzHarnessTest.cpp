// The a3d fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzA3dOneInput
#include "../../../fuzz/fuzz_a3d.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(A3dFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_a3d", "fuzz_a3d_", FuzzA3dOneInput);
}

} // namespace
