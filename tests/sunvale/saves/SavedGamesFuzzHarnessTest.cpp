// The saved games fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzSavedGamesOneInput
#include "../../../fuzz/fuzz_saved_games.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(SavedGamesFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_saved_games", "fuzz_saved_games_", FuzzSavedGamesOneInput);
}

} // namespace
