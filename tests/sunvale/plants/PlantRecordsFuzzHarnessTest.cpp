// The plant records' fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzPlantRecordsOneInput
#include "../../../fuzz/fuzz_plant_records.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(PlantRecordsFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_plant_records", "fuzz_plant_records_", FuzzPlantRecordsOneInput);
}

} // namespace
