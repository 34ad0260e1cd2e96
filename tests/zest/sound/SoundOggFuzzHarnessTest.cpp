// The fuzz harness of the Ogg sound reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzSoundOggOneInput
#include "../../../fuzz/fuzz_sound_ogg.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(SoundOggFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_sound_ogg", "fuzz_sound_ogg_", FuzzSoundOggOneInput);
}

} // namespace
