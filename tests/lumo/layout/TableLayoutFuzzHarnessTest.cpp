// The fuzz harness of the table layout, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzTableLayoutOneInput
#include "../../../fuzz/fuzz_table_layout.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(TableLayoutFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_table_layout", "fuzz_table_layout_", FuzzTableLayoutOneInput);
}

} // namespace
