// The fuzz harness of the TGA reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzImageTgaOneInput
#include "../../../fuzz/fuzz_image_tga.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ImageTgaFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_image_tga", "fuzz_image_tga_", FuzzImageTgaOneInput);
}

} // namespace
