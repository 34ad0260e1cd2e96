// The farm location fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzFarmLocationOneInput
#include "../../../fuzz/fuzz_farm_location.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(FarmLocationFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_farm_location", "fuzz_farm_location_", FuzzFarmLocationOneInput);
}

} // namespace
