// The fuzz harness of the JPEG reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzImageJpegOneInput
#include "../../../fuzz/fuzz_image_jpeg.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ImageJpegFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_image_jpeg", "fuzz_image_jpeg_", FuzzImageJpegOneInput);
}

} // namespace
