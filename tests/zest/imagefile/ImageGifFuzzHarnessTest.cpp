// The fuzz harness of the GIF reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzImageGifOneInput
#include "../../../fuzz/fuzz_image_gif.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ImageGifFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_image_gif", "fuzz_image_gif_", FuzzImageGifOneInput);
}

} // namespace
