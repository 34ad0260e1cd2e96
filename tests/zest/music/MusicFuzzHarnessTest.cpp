// The music fuzz harnesses, run over their seeds (a WAV, an Ogg and an MP3 stream, two modules)
// as part of the tests.
#define LLVMFuzzerTestOneInput FuzzMusicStreamOneInput
#include "../../../fuzz/fuzz_music_stream.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput FuzzMusicModuleOneInput
#include "../../../fuzz/fuzz_music_module.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(MusicFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_music_stream", "fuzz_music_", FuzzMusicStreamOneInput);
    fuzztest::RunSeeds("fuzz_music_module", "fuzz_music_", FuzzMusicModuleOneInput);
}

} // namespace
