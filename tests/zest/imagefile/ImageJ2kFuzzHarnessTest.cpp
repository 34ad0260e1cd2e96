// The fuzz harness of the JPEG 2000 codec, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzImageJ2kOneInput
#include "../../../fuzz/fuzz_image_j2k.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ImageJ2kFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_image_j2k", "fuzz_image_j2k_", FuzzImageJ2kOneInput);
}

} // namespace
