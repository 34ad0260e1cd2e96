// The fuzz harness of the image link, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzImageLinkOneInput
#include "../../../fuzz/fuzz_image_link.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ImageLinkFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_image_link", "fuzz_link_", FuzzImageLinkOneInput);
}

} // namespace
