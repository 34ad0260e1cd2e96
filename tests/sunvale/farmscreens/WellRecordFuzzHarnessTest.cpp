// The well record's fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzWellRecordOneInput
#include "../../../fuzz/fuzz_well_record.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(WellRecordFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_well_record", "fuzz_well_record_", FuzzWellRecordOneInput);
}

} // namespace
