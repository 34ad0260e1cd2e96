// The fuzz harness of the PNG reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzImagePngOneInput
#include "../../../fuzz/fuzz_image_png.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ImagePngFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_image_png", "fuzz_image_png_", FuzzImagePngOneInput);
}

} // namespace
