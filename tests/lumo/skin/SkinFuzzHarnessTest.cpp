// The fuzz harness of the skin and its texts, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzSkinOneInput
#include "../../../fuzz/fuzz_skin.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(SkinFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_skin", "fuzz_skin_", FuzzSkinOneInput);
}

} // namespace
