// The score table's fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzScoreTableOneInput
#include "../../../fuzz/fuzz_score_table.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ScoreTableFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_score_table", "fuzz_score_table_", FuzzScoreTableOneInput);
}

} // namespace
