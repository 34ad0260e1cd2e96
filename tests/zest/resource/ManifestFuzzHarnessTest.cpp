// The manifest fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzManifestOneInput
#include "../../../fuzz/fuzz_resource_manifest.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ManifestFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_resource_manifest", "fuzz_resource_manifest_", FuzzManifestOneInput);
}

} // namespace
