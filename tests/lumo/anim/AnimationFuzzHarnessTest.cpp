// The frame-file fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzAnimDataOneInput
#include "../../../fuzz/fuzz_anim_data.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(AnimationFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_anim_data", "fuzz_anim_data_", FuzzAnimDataOneInput);
}

} // namespace
