// The fuzz harness of the WAV sound reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzSoundWavOneInput
#include "../../../fuzz/fuzz_sound_wav.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(SoundWavFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_sound_wav", "fuzz_sound_wav_", FuzzSoundWavOneInput);
}

} // namespace
