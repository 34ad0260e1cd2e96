// The fuzz harness of the AU sound reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzSoundAuOneInput
#include "../../../fuzz/fuzz_sound_au.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(SoundAuFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_sound_au", "fuzz_sound_au_", FuzzSoundAuOneInput);
}

} // namespace
