// The fuzz harness of the modval file, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzModvalOneInput
#include "../../../fuzz/fuzz_modval.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ModvalFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_modval", "fuzz_modval_", FuzzModvalOneInput);
}

} // namespace
