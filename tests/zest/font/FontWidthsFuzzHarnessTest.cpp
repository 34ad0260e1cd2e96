// The fuzz harness of the font widths, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzFontWidthsOneInput
#include "../../../fuzz/fuzz_font_widths.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(FontWidthsFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_font_widths", "fuzz_widths_", FuzzFontWidthsOneInput);
}

} // namespace
