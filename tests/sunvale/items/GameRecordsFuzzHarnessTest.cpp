// The game records fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzGameRecordsOneInput
#include "../../../fuzz/fuzz_game_records.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(GameRecordsFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_game_records", "fuzz_game_records_", FuzzGameRecordsOneInput);
}

} // namespace
