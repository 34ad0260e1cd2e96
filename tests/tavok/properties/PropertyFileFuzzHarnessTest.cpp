// The fuzz harness of the property file reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzPropertyFileOneInput
#include "../../../fuzz/fuzz_property_file.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(PropertyFileFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_property_file", "fuzz_property_file_", FuzzPropertyFileOneInput);
}

} // namespace
