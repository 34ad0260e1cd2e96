// The fuzz harness of the font descriptor, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzFontDescriptorOneInput
#include "../../../fuzz/fuzz_font_descriptor.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(FontDescriptorFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_font_descriptor", "fuzz_font_", FuzzFontDescriptorOneInput);
}

} // namespace
