// The field records' fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzFieldRecordsOneInput
#include "../../../fuzz/fuzz_field_records.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(FieldRecordsFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_field_records", "fuzz_field_records_", FuzzFieldRecordsOneInput);
}

} // namespace
