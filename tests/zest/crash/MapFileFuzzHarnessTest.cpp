// The fuzz harness of the crash report's map file, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzCrashMapOneInput
#include "../../../fuzz/fuzz_crash_map.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(MapFileFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_crash_map", "fuzz_crash_map_", FuzzCrashMapOneInput);
}

} // namespace
