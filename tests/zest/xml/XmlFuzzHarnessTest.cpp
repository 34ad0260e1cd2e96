// The XML fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzXmlOneInput
#include "../../../fuzz/fuzz_xml.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

#include <gtest/gtest.h>

namespace
{

TEST(XmlFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    const std::vector<std::string> before = fuzztest::TempFilesNamed("fuzz_xml_");
    const auto seeds = fuzztest::Seeds("fuzz_xml");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        EXPECT_EQ(FuzzXmlOneInput(seed.data(), seed.size()), 0);
    EXPECT_EQ(fuzztest::TempFilesNamed("fuzz_xml_"), before);
}

} // namespace
