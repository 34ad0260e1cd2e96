// The pak fuzz harness, run over its seeds (crafted archives among them) as part of the tests.
#define LLVMFuzzerTestOneInput FuzzPakOneInput
#include "../../../fuzz/fuzz_pak.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(PakFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_pak", "fuzz_pak_", FuzzPakOneInput);
}

} // namespace
