// The town records fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzTownRecordsOneInput
#include "../../../fuzz/fuzz_town_records.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(TownRecordsFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_town_records", "fuzz_town_records_", FuzzTownRecordsOneInput);
}

} // namespace
