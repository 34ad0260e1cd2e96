// The XML fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzXmlOneInput
#include "../../../fuzz/fuzz_xml.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(XmlFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_xml", "fuzz_xml_", FuzzXmlOneInput);
}

} // namespace
