// The quest state fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzQuestStateOneInput
#include "../../../fuzz/fuzz_quest_state.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(QuestStateFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_quest_state", "fuzz_quest_state_", FuzzQuestStateOneInput);
}

} // namespace
