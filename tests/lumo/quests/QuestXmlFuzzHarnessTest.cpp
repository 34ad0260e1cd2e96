// The quest file fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzQuestXmlOneInput
#include "../../../fuzz/fuzz_quest_xml.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(QuestXmlFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_quest_xml", "fuzz_quest_xml_", FuzzQuestXmlOneInput);
}

} // namespace
