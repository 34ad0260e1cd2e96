// The fuzz harness of the demo file, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzDemoOneInput
#include "../../../fuzz/fuzz_demo.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(DemoFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_demo", "fuzz_demo_", FuzzDemoOneInput);
}

} // namespace
