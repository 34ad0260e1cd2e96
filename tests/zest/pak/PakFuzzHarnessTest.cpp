// The pak fuzz harness, run over its seeds (crafted archives among them) as part of the tests.
#define LLVMFuzzerTestOneInput FuzzPakOneInput
#include "../../../fuzz/fuzz_pak.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace
{

TEST(PakFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    const std::vector<std::string> before = fuzztest::TempFilesNamed("fuzz_pak_");
    const auto seeds = fuzztest::Seeds("fuzz_pak");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        EXPECT_EQ(FuzzPakOneInput(seed.data(), seed.size()), 0);
    EXPECT_EQ(fuzztest::TempFilesNamed("fuzz_pak_"), before);
}

} // namespace
