// The play list fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzPlayListOneInput
#include "../../../fuzz/fuzz_play_list.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(PlayListFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_play_list", "fuzz_play_list_", FuzzPlayListOneInput);
}

} // namespace
