// The pest records' harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzPestRecordsOneInput
#include "../../../fuzz/fuzz_pest_records.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(PestRecordsFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_pest_records", "fuzz_pest_records_", FuzzPestRecordsOneInput);
}

} // namespace
